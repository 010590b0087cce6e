// The art baker: draws every picture of the game with cairo and writes them as
// PNGs into <out>/images/, plus <out>/images.txt ("image NAME WxH" lines) for
// the asset manifest.
//
//   broadside_art OUT_DIR [EXPECTED_LIST] [--only PREFIX]
//
// EXPECTED_LIST names every picture the build expects, one a line; a picture
// missing from the baker or unknown to the build fails the run, so the build
// never ships without a file the game loads. --only draws just the pictures
// whose names start with PREFIX (for working on art; no list check).
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "Paint.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: broadside_art OUT_DIR [EXPECTED_LIST] [--only PREFIX]\n";
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::string expectedFile, only;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--only" && i + 1 < argc) only = argv[++i];
        else expectedFile = a;
    }

    art::Pictures pictures;
    art::AddGameplay(pictures);
    art::AddBackgrounds(pictures);
    art::AddInterface(pictures);
    art::AddMenus(pictures);
    art::AddEffects(pictures);

    std::set<std::string> names;
    for (const auto& p : pictures) {
        if (!names.insert(p.name).second) {
            std::cerr << "broadside_art: picture '" << p.name << "' is drawn twice\n";
            return 1;
        }
    }
    if (!expectedFile.empty() && only.empty()) {
        std::ifstream in(expectedFile);
        if (!in) {
            std::cerr << "broadside_art: cannot read " << expectedFile << "\n";
            return 1;
        }
        std::set<std::string> expected;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) expected.insert(line);
        bool ok = true;
        for (const auto& e : expected)
            if (!names.count(e)) {
                std::cerr << "broadside_art: the build expects '" << e << "' but nothing draws it\n";
                ok = false;
            }
        for (const auto& n : names)
            if (!expected.count(n)) {
                std::cerr << "broadside_art: '" << n << "' is drawn but not listed in tools/art/Images.cmake\n";
                ok = false;
            }
        if (!ok) return 1;
    }

    std::filesystem::create_directories(out / "images");
    std::ofstream list;
    if (only.empty()) list.open(out / "images.txt");
    for (const auto& p : pictures) {
        if (!only.empty() && p.name.rfind(only, 0) != 0) continue;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
        cairo_t* cr = cairo_create(s);
        p.paint(cr, p.w, p.h);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        std::string file = (out / "images" / (p.name + ".png")).string();
        if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::cerr << "broadside_art: cannot write " << file << "\n";
            cairo_surface_destroy(s);
            return 1;
        }
        cairo_surface_destroy(s);
        if (list.is_open()) list << "image " << p.name << " " << p.w << "x" << p.h << "\n";
    }
    return 0;
}
