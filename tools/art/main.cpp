// The art baker: draws every picture of the game with cairo and writes them as
// PNGs into <out>/images/, plus <out>/images.txt ("image NAME WxH" lines) for
// the asset manifest and <out>/text.txt (the smallest letters of each
// picture with words, for the tests of text sizes).
//
//   broadside_art OUT_DIR [EXPECTED_LIST] [--only PREFIX]
//
// EXPECTED_LIST names every picture the build expects, one a line; a picture
// missing from the baker or unknown to the build fails the run, so the build
// never ships without a file the game loads. --only draws just the pictures
// whose names start with PREFIX (for working on art; no list check).
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
    art::AddDesktop(pictures);
    art::AddIcons(pictures);
    art::AddWorld(pictures);
    art::AddScenes(pictures);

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
    // Pictures are independent: draw them on all cores, each on its own surface.
    std::vector<const art::Picture*> todo;
    for (const auto& p : pictures)
        if (only.empty() || p.name.rfind(only, 0) == 0) todo.push_back(&p);
    auto drawAll = [&](const std::vector<const art::Picture*>& list, std::vector<double>& caps) {
        caps.assign(list.size(), 0);
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        auto worker = [&] {
            for (size_t i = next++; i < list.size(); i = next++) {
                const art::Picture& p = *list[i];
                cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
                cairo_t* cr = cairo_create(s);
                art::ResetTextCaps();
                p.paint(cr, p.w, p.h);
                caps[i] = art::SmallestTextCap();
                cairo_destroy(cr);
                cairo_surface_flush(s);
                std::string file = (out / "images" / (p.name + ".png")).string();
                if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS) {
                    std::fprintf(stderr, "broadside_art: cannot write %s\n", file.c_str());
                    failed = true;
                }
                cairo_surface_destroy(s);
            }
        };
        unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < n; ++i) threads.emplace_back(worker);
        for (auto& t : threads) t.join();
        return !failed;
    };
    std::vector<double> caps;
    if (!drawAll(todo, caps)) return 1;
    // Phone-sized text: a picture whose letters would be small on a phone
    // gets a twin "<name>_phone" with its words drawn larger (the browser
    // build draws those on small screens; the desktop keeps the pictures).
    art::Pictures phone;
    for (size_t i = 0; i < todo.size(); ++i) {
        const double k = art::PhoneTextScale(todo[i]->name, caps[i]);
        if (k <= 1) continue;
        phone.push_back({todo[i]->name + art::kPhoneSuffix, todo[i]->w, todo[i]->h,
                         [paint = todo[i]->paint, k](cairo_t* cr, int w, int h) {
                             art::SetTextScale(k);
                             paint(cr, w, h);
                             art::SetTextScale(1);
                         }});
    }
    std::vector<const art::Picture*> phoneTodo;
    for (const auto& p : phone) phoneTodo.push_back(&p);
    std::vector<double> phoneCaps;
    if (!drawAll(phoneTodo, phoneCaps)) return 1;
    for (size_t i = 0; i < phoneTodo.size(); ++i) {
        todo.push_back(phoneTodo[i]);
        caps.push_back(phoneCaps[i]);
    }
    if (only.empty()) {
        std::ofstream list(out / "images.txt");
        for (const auto& p : pictures) list << "image " << p.name << " " << p.w << "x" << p.h << "\n";
        for (const auto& p : phone) list << "image " << p.name << " " << p.w << "x" << p.h << "\n";
        if (!list) return 1;
        // The pictures with words: the smallest cap height in each, pixels.
        std::ofstream text(out / "text.txt");
        text << "# text NAME CAP_HEIGHT_PIXELS: the smallest letters drawn in the picture\n";
        for (size_t i = 0; i < todo.size(); ++i)
            if (caps[i] > 0) text << "text " << todo[i]->name << " " << caps[i] << "\n";
        if (!text) return 1;
    }
    // Hand back cairo's and fontconfig's caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
