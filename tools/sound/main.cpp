// The sound baker: synthesizes every sound effect and the music loop as
// 16-bit WAV files into <out>/sounds/, plus <out>/sounds.txt
// ("sound NAME SECONDS" lines) for the asset manifest.
//
//   broadside_sound OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Effects.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: broadside_sound OUT_DIR\n";
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out / "sounds");
    std::ofstream list(out / "sounds.txt");
    auto seconds = [](size_t frames) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", frames / double(snd::kRate));
        return std::string(buf);
    };
    for (const auto& e : snd::AllEffects()) {
        std::string name = "sound_" + std::to_string(e.id);
        if (!snd::WriteWav((out / "sounds" / (name + ".wav")).string(), e.samples)) {
            std::cerr << "broadside_sound: cannot write " << name << ".wav\n";
            return 1;
        }
        list << "sound " << name << " " << seconds(e.samples.size()) << "\n";
    }
    snd::Buffer left, right;
    snd::Music(left, right);
    if (!snd::WriteWavStereo((out / "sounds" / "music.wav").string(), left, right)) {
        std::cerr << "broadside_sound: cannot write music.wav\n";
        return 1;
    }
    list << "sound music " << seconds(left.size()) << "\n";
    return list ? 0 : 1;
}
