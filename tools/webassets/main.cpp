// broadside-webassets ASSETS OUT
// Writes the baked assets (ASSETS: images/, sounds/, the lists) as the
// browser build packs them, into OUT/core (packed with the page), OUT/later
// (the level backgrounds, which the page fetches after the menu shows, listed
// in OUT/later/files.txt) and OUT/icons (the installed app's icons):
//  - pictures without transparency (backgrounds, map pages) as JPEG of
//    quality 78 when that is smaller (painted art shows no difference from
//    88 at a quarter less); the others as they are (PNG);
//  - every sound as Ogg Vorbis (the browser's SDL2_mixer reads it with
//    stb_vorbis) at quality 0.3, music and effects alike (about 112 kbit/s).
// Prints one line per kind with the sizes before and after.
#include <stb_image.h>
#include <stb_image_write.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {

// Takes the whole file in binary mode, so the sizes counted later are true byte counts. The old
// content of out is replaced, and an empty file succeeds with an empty string.
bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// One check at the end covers opening as well: a failed open leaves the stream in a failed state,
// the write then does nothing, and the result is false.
bool WriteFile(const fs::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Callback for stb_image_write, which hands over the JPEG in pieces; context is the std::string
// that collects them, so each piece must be appended, not assigned.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Running sums for one kind of asset. Input bytes count once a file is read, output bytes once its
// final form is chosen, so a file that fails to decode or encode adds to before but not to after.
struct Totals {
    uint64_t before = 0, after = 0;
    int files = 0, converted = 0;
};

// --- Pictures

bool Picture(const fs::path& png, const fs::path& outDir, Totals& t) {
    std::string bytes;
    if (!ReadFile(png, bytes)) {
        std::fprintf(stderr, "webassets: cannot read %s\n", png.c_str());
        return false;
    }
    t.before += bytes.size();
    ++t.files;
    int w = 0, h = 0, comp = 0;
    // Asking for 4 channels gives RGBA whatever the PNG holds, with alpha 255 where the picture
    // has none. The loops below rely on this fixed stride of 4.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!pixels) {
        std::fprintf(stderr, "webassets: cannot decode %s: %s\n", png.c_str(), stbi_failure_reason());
        return false;
    }
    bool opaque = true;
    // Alpha is every fourth byte from index 3; the first value other than 255 ends the scan.
    for (size_t i = 3; i < size_t(w) * size_t(h) * 4 && opaque; i += 4) opaque = pixels[i] == 255;
    std::string jpeg;
    // Pictures of up to 32768 bytes stay PNG without a trial encoding, as do those with any
    // transparency. For them jpeg stays empty, which the choice below reads as "keep the
    // original".
    if (opaque && bytes.size() > 32 * 1024) {
        // RGB without the alpha byte.
        std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
        // Pixel 2, for example, moves from bytes 8-10 to bytes 6-8.
        for (size_t p = 0; p < size_t(w) * size_t(h); ++p) std::memcpy(&rgb[p * 3], &pixels[p * 4], 3);
        stbi_write_jpg_to_func(AppendBytes, &jpeg, w, h, 3, rgb.data(), 78);
    }
    stbi_image_free(pixels);
    const std::string stem = png.stem().string();
    if (!jpeg.empty() && jpeg.size() < bytes.size()) {
        ++t.converted;
        t.after += jpeg.size();
        return WriteFile(outDir / (stem + ".jpg"), jpeg.data(), jpeg.size());
    }
    t.after += bytes.size();
    // The input bytes go out untouched, not encoded again. A JPEG that came out empty or no
    // smaller than the PNG ends here too.
    return WriteFile(outDir / png.filename(), bytes.data(), bytes.size());
}

// --- Sounds

struct Wav {
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;   // interleaved
};

// Each char goes through uint8_t first, since a signed char of 0x80 or more would spread its sign
// over the higher bits. Bytes 44 AC 00 00 give 0xAC44, which is 44100. The caller must make sure
// that four bytes exist at the offset.
uint32_t Le32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}
uint16_t Le16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); }

// 16-bit PCM WAV, as the sound baker writes it.
bool ReadWav(const std::string& bytes, Wav& out, std::string& why) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        why = "not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        // A chunk that claims more bytes than remain ends the search, and the file is refused with
        // the message after the loop.
        if (body + size > bytes.size()) break;
        // The size test keeps the reads below, up to body + 15, inside the chunk.
        if (id == "fmt " && size >= 16) {
            if (Le16(bytes, body) != 1 || Le16(bytes, body + 14) != 16) {
                why = "not 16-bit PCM";
                return false;
            }
            out.channels = Le16(bytes, body + 2);
            out.rate = static_cast<int>(Le32(bytes, body + 4));
            // With more than two channels or a rate of zero this stays false, so a following data
            // chunk is passed over and the file is refused.
            haveFormat = out.channels >= 1 && out.channels <= 2 && out.rate > 0;
        } else if (id == "data" && haveFormat) {
            // Halving drops an odd last byte. The copy below takes the bytes as they lie, so it
            // expects a little-endian host, like the WAV format itself.
            out.samples.resize(size / 2);
            std::memcpy(out.samples.data(), bytes.data() + body, out.samples.size() * 2);
            return true;
        }
        // RIFF chunks are padded to even length, and the pad byte is not part of size: a body at
        // 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    why = "no format or data chunk";
    return false;
}

// Appends a complete Ogg stream to out. Samples pass through libvorbis as blocks, then packets,
// and libogg gathers the packets into pages. The libraries' states build on each other, so they
// are set up from info to block and cleared in reverse.
bool EncodeOgg(const Wav& wav, float quality, std::string& out, std::string& why) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, wav.channels, wav.rate, quality) != 0) {
        vorbis_info_clear(&info);
        why = "the encoder refused the format";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "broadside-webassets");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x42534944);   // any fixed serial number: the same input gives the same file
    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three packets first and in this order. They are flushed before any
    // audio goes in, because Vorbis audio has to begin on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Works on the shared page variable, so it must run after each successful flush or pageout,
    // before the next one refills it.
    auto writePage = [&] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    const size_t frames = wav.samples.size() / static_cast<size_t>(wav.channels);
    const size_t chunk = 4096;
    bool eos = false;
    for (size_t done = 0; !eos;) {
        // done never passes frames, so the subtraction cannot wrap. 10000 frames go in as 4096,
        // 4096 and 1808, then a round with 0.
        const size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            // Zero samples tell libvorbis that the input is over, so that it releases its
            // remaining blocks and marks the last packet. A sound without samples gets here in the
            // first round.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            // Splits the interleaved samples into one array per channel: in stereo, frame 1 of
            // channel 1 is sample 3. Dividing by 32768 maps -32768 to exactly -1.0.
            for (size_t f = 0; f < n; ++f)
                for (int c = 0; c < wav.channels; ++c)
                    buffer[c][f] = wav.samples[(done + f) * static_cast<size_t>(wav.channels) + static_cast<size_t>(c)] /
                                   32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // pageout hands out a page only when enough data has gathered or the stream ends;
                // otherwise the packets wait for later rounds.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything was handed over; the last page carries the end mark.
            while (ogg_stream_flush(&stream, &page) != 0) writePage();
            eos = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool Sound(const fs::path& wavPath, const fs::path& outDir, Totals& t) {
    std::string bytes, why, ogg;
    Wav wav;
    if (!ReadFile(wavPath, bytes) || !ReadWav(bytes, wav, why)) {
        std::fprintf(stderr, "webassets: cannot read %s: %s\n", wavPath.c_str(), why.c_str());
        return false;
    }
    t.before += bytes.size();
    ++t.files;
    if (!EncodeOgg(wav, 0.3f, ogg, why)) {
        std::fprintf(stderr, "webassets: cannot encode %s: %s\n", wavPath.c_str(), why.c_str());
        return false;
    }
    // Unlike pictures, sounds have no fallback to the original: the Ogg file is written even if it
    // is larger.
    ++t.converted;
    t.after += ogg.size();
    return WriteFile(outDir / (wavPath.stem().string() + ".ogg"), ogg.data(), ogg.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: broadside-webassets ASSETS OUT\n");
        return 2;
    }
    const fs::path in = argv[1], out = argv[2];
    std::error_code ec;
    // Output of an earlier run must go first, or a picture that has changed from PNG to JPEG would
    // be left there in both forms.
    fs::remove_all(out / "core", ec);
    fs::remove_all(out / "icons", ec);
    fs::remove_all(out / "later", ec);
    for (const char* dir : {"core/images", "core/sounds", "later/images", "icons"}) fs::create_directories(out / dir, ec);
    if (!fs::is_directory(in / "images") || !fs::is_directory(in / "sounds")) {
        std::fprintf(stderr, "webassets: %s holds no images/ and sounds/ (bake the assets first)\n", in.c_str());
        return 1;
    }
    bool ok = true;
    Totals pictures, sounds;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(in / "images")) files.push_back(e.path());
    // Directory order is unspecified; sorting makes the order of work and of messages repeatable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> later;
    for (const fs::path& p : files) {
        if (p.extension() != ".png") continue;
        // The icons are the page's (the manifest's, the tab's), not the game's.
        if (p.stem().string().rfind("icon_", 0) == 0) {
            // Icons are copied as they are and stay out of the picture totals.
            fs::copy_file(p, out / "icons" / p.filename(), ec);
            continue;
        }
        // A level's background is needed only once a level is chosen.
        const bool background = p.stem().string().rfind("bg_", 0) == 0;
        // The call stands left of && so that it runs even after an earlier failure; one bad
        // picture does not stop the rest.
        ok = Picture(p, out / (background ? "later/images" : "core/images"), pictures) && ok;
        // Picture chooses the extension itself, so the folder is searched by stem to learn whether
        // .jpg or .png was written.
        if (background)
            for (const auto& e : fs::directory_iterator(out / "later/images"))
                if (e.path().stem() == p.stem()) later.push_back("images/" + e.path().filename().string());
    }
    files.clear();
    for (const auto& e : fs::directory_iterator(in / "sounds")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files)
        if (p.extension() == ".wav") ok = Sound(p, out / "core/sounds", sounds) && ok;
    // The page fetches them in this order: bg_0, bg_1, ... (the first levels' first).
    std::sort(later.begin(), later.end(), [](const std::string& a, const std::string& b) {
        // Takes the digits between "bg_" and the next dot: "images/bg_12.jpg" gives 12. Comparing
        // as text would put bg_10 before bg_2.
        auto number = [](const std::string& s) {
            const size_t from = s.find("bg_") + 3;
            int n = 0;
            platform::ParseWhole(std::string_view(s).substr(from, s.find('.', from) - from), n);
            return n;
        };
        return number(a) < number(b);
    });
    {
        // The names listed are relative to OUT/later, such as "images/bg_0.jpg".
        std::ofstream list(out / "later/files.txt", std::ios::trunc);
        for (const std::string& name : later) list << name << '\n';
        ok = static_cast<bool>(list) && ok;
    }
    // Each list is optional and is copied unchanged into core.
    for (const char* list : {"manifest.txt", "images.txt", "sounds.txt", "text.txt"})
        if (fs::exists(in / list)) fs::copy_file(in / list, out / "core" / list, fs::copy_options::overwrite_existing, ec);
    std::printf("webassets: %d pictures, %.2f MB -> %.2f MB (%d as JPEG)\n", pictures.files, pictures.before / 1e6,
                pictures.after / 1e6, pictures.converted);
    std::printf("webassets: %d sounds, %.2f MB -> %.2f MB (Ogg Vorbis)\n", sounds.files, sounds.before / 1e6,
                sounds.after / 1e6);
    return ok ? 0 : 1;
}
