// Decoding a downloaded picture: only PNG and JPEG are read, the size each
// header claims is checked before anything is decoded (a few bytes may claim
// billions of pixels), and a decode stops when the downloader is told to.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/sdl/SdlRenderer.h"
#include "tests/desktop/TinyHttpServer.h"

namespace fs = std::filesystem;
using platform::desktop::DecodePictureRgba;

namespace {

// Low byte first: 30000 is 0x7530 and becomes 30 75 00 00. The shifts bind tighter than &, so each
// byte is moved down before it is masked.
std::string Le32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

// A 70-byte BMP that claims 30000 x 30000 pixels.
std::string GiantBmp() {
    // The file header takes 2 + 4 + 4 + 4 = 14 bytes. The 54 is where the pixels start, after
    // these 14 and the 40 of the next header.
    std::string b = "BM" + Le32(70) + Le32(0) + Le32(54);
    b += Le32(40) + Le32(30000) + Le32(30000) + std::string("\x01\0\x18\0", 4) + Le32(0) + Le32(16) + Le32(2835) +
         Le32(2835) + Le32(0) + Le32(0);
    // Only 16 bytes of pixels follow, making 14 + 40 + 16 = 70, where 30000 x 30000 at 24 bits
    // would need 2.7 billion.
    b += std::string(16, '\x7f');
    return b;
}

// A baseline JPEG frame header claiming w x h, after a comment segment.
std::string JpegClaiming(uint16_t w, uint16_t h) {
    std::string b("\xFF\xD8", 2);
    // A segment's length counts its own two bytes, so 00 06 covers them and the four of "hey!". A
    // reader has to step over this segment by its length to reach the frame header.
    b += std::string("\xFF\xFE\x00\x06", 4) + "hey!";
    b += std::string("\xFF\xC0\x00\x0B\x08", 5);
    // Height comes before width, both high byte first: a width of 4097 is written 10 01. Swapping
    // the pairs would turn the expected "4097x10" round.
    b += {char(h >> 8), char(h & 0xFF), char(w >> 8), char(w & 0xFF)};
    b += std::string("\x01\x01\x11\x00", 4);
    // The end marker follows at once, without image data, so the claimed size is all there is to
    // judge.
    b += std::string("\xFF\xD9", 2);
    return b;
}

std::string SmallJpeg() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 4, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 40));
    const fs::path p = fs::temp_directory_path() / ("broadside-jpg-" + std::to_string(::getpid()) + ".jpg");
    // The encoder writes to a named file, so the picture goes through the temporary folder and is
    // read back in binary. The bytes are held in ss before the file is removed.
    IMG_SaveJPG(s, p.c_str(), 90);
    SDL_FreeSurface(s);
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(p);
    return ss.str();
}

TEST(PictureDecodeTest, OnlyPngAndJpegAreReadAndTheirClaimedSizeIsCheckedFirst) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24000\" height=\"22400\"><rect width=\"1\" height=\"1\"/></svg>";
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        const char* reason;
        int w, h;
    };
    // The sizes sit around the limit of 4096 passed below: 4097 is one too many in width alone.
    // The cut segment claims 0x7FFF = 32767 bytes with none behind it, so skipping it must not run
    // past the end.
    const std::vector<Case> cases = {
        {"png", testhttp::SmallPng(), true, "", 3, 2},
        {"jpeg", SmallJpeg(), true, "", 5, 4},
        {"bmp bomb", GiantBmp(), false, "only PNG and JPEG", 0, 0},
        {"svg bomb", svg, false, "only PNG and JPEG", 0, 0},
        {"gif", "GIF89a\x30\x75\x30\x75", false, "only PNG and JPEG", 0, 0},
        {"ppm", "P6 30000 30000 255\n", false, "only PNG and JPEG", 0, 0},
        {"jpeg bomb", JpegClaiming(30000, 30000), false, "30000x30000 pixels is too large", 0, 0},
        {"jpeg just too wide", JpegClaiming(4097, 10), false, "4097x10 pixels is too large", 0, 0},
        {"jpeg of no height", JpegClaiming(100, 0), false, "100x0 pixels is empty", 0, 0},
        {"jpeg without a frame", std::string("\xFF\xD8\xFF\xD9", 4), false, "without a frame header", 0, 0},
        {"jpeg cut in a segment", std::string("\xFF\xD8\xFF\xFE\x7F\xFF", 6), false, "without a frame header", 0, 0},
        {"nothing", "", false, "not a picture", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from -1 shows that a successful decode really sets both sizes.
        int w = -1, h = -1;
        std::vector<uint8_t> rgba;
        std::string error;
        EXPECT_EQ(DecodePictureRgba(c.bytes, 4096, w, h, rgba, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
            // Four bytes for each pixel and no padding: 3 x 2 gives 24 bytes, 5 x 4 gives 80.
            EXPECT_EQ(rgba.size(), size_t(c.w) * c.h * 4);
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(PictureDecodeTest, ADecodeGivesUpOnceStopped) {
    const std::string png = testhttp::SmallPng();
    // The flag is already up before the call, so the result does not depend on timing between
    // threads.
    std::atomic<bool> stop{true};
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_FALSE(DecodePictureRgba(png, 4096, w, h, rgba, error, &stop));
    EXPECT_EQ(error, "stopped");
    // The same bytes and the same output variables are used again, so the flag alone accounts for
    // the refusal, and what the stopped call left behind must not spoil the next one.
    stop = false;
    EXPECT_TRUE(DecodePictureRgba(png, 4096, w, h, rgba, error, &stop)) << error;
}

}  // namespace
