// Picture downloads against a small HTTP server on the loopback: a good
// picture arrives on the game thread as a texture; every kind of failure
// (not found, not a picture, too big, too many pixels, refused, wrong
// scheme, a redirect to a file, too slow) reaches the caller with the reason,
// and is one log line when nobody waits for the answer.
#include "platform/desktop/CurlPictureDownloader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/sdl/SdlRenderer.h"
#include "tests/desktop/TinyHttpServer.h"

namespace fs = std::filesystem;
using platform::Picture;
using platform::desktop::CurlPictureDownloader;
using testhttp::Ok;
using testhttp::SmallPng;
using testhttp::TinyServer;

namespace {

// The start of a PNG that claims to be 100000 x 100000 pixels.
std::string GiantPngHeader() {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    // The length is passed by hand because the text holds zero bytes: built from the bare literal,
    // the string would come out empty. The four bytes before IHDR are the chunk's length, 0x0d =
    // 13.
    b += std::string("\0\0\0\x0dIHDR", 8);
    // Width and height are stored high byte first: 00 01 86 a0 is 65536 + 34464 = 100000. With the
    // five bytes after them they fill the 13 announced above.
    b += std::string("\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 13);
    b += std::string(4, '\0');
    // The filler brings the body to 8 + 8 + 13 + 4 + 200 = 233 bytes, far below the 10000-byte cap
    // set in the test, so the refusal must come from the claimed pixels and not from the download
    // size.
    b += std::string(200, 'x');
    return b;
}

TEST(CurlPictureDownloaderTest, PicturesArriveOnTheGameThreadAndFailuresSayWhy) {
    TinyServer server({
        {"/ok.png", Ok(SmallPng())},
        {"/text", Ok("hello, this is not a picture", "text/plain")},
        {"/big", Ok(std::string(50000, 'x'))},
        {"/giant.png", Ok(GiantPngHeader())},
        {"/bomb.svg", Ok("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24000\" height=\"22400\"/>", "image/svg+xml")},
        {"/to-file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n"},
        {"/slow", Ok(SmallPng())},
    });

    platform::ManualClock clock;
    platform::MemoryLog log;
    platform::MemoryPreferences prefs;
    platform::RecordingAudio audio;
    auto renderer = platform::desktop::SdlRenderer::Offscreen(8, 8, "/nonexistent", log);
    CurlPictureDownloader::Limits limits;
    // The 50000 bytes of /big exceed this cap. The one-second limit below keeps the time-out case
    // short.
    limits.maxBytes = 10000;
    limits.totalSeconds = 1;
    CurlPictureDownloader downloader(log, limits);
    platform::EngineServices services{&clock, &log, &prefs, &audio, nullptr, &downloader, renderer.get()};
    platform::Engine engine(services, 1);
    // The engine is built with a pointer to the downloader, so the downloader can be given the
    // engine only afterwards; this is done before anything is fetched.
    downloader.Attach(engine);

    struct Case {
        std::string url;
        bool ok;
        std::string reason;   // a fragment of the error text
    };
    // "imed out" and "onnect" leave off the first letter so that either capitalisation matches. An
    // empty reason is found in any text, so for the last case only a non-empty error is required.
    const std::vector<Case> cases = {
        {server.Url("/ok.png"), true, ""},
        {server.Url("/missing.png"), false, "404"},
        {server.Url("/text"), false, "not a picture"},
        {server.Url("/big"), false, "larger than 10000 bytes"},
        {server.Url("/giant.png"), false, "100000x100000 pixels is too large"},
        {server.Url("/bomb.svg"), false, "only PNG and JPEG"},
        {server.Url("/to-file"), false, "file"},
        {server.Url("/slow"), false, "imed out"},
        {"http://127.0.0.1:1/refused.png", false, "onnect"},
        {"file:///etc/hostname", false, "file"},
        {"not a url at all", false, ""},
    };
    // Keyed by address, with a list for each, so that a second answer to one request shows up as a
    // size of 2 instead of overwriting the first.
    std::map<std::string, std::vector<Picture>> results;
    const std::thread::id gameThread = std::this_thread::get_id();
    bool offThread = false;
    // All requests are made before the first frame, so they are outstanding together. Each
    // callback carries its own copy of the address to file its answer under.
    for (const Case& c : cases)
        downloader.Fetch(c.url, [&, url = c.url](const Picture& p) {
            if (std::this_thread::get_id() != gameThread) offThread = true;
            results[url].push_back(p);
        });

    // Transfers need real time while the engine's clock moves only by Advance, hence the sleep in
    // each round. The deadline keeps a lost answer from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (results.size() < cases.size() && std::chrono::steady_clock::now() < deadline) {
        clock.Advance(1.0 / 60);
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(offThread);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // For an address that got no answer, operator[] makes an empty list, and the ASSERT leaves
        // the test before element 0 is read.
        ASSERT_EQ(results[c.url].size(), 1u);  // exactly once
        const Picture& p = results[c.url][0];
        EXPECT_EQ(p.ok, c.ok) << p.error;
        const int lines = log.Count("download: " + c.url + " failed: ");
        if (c.ok) {
            EXPECT_EQ(lines, 0);
            EXPECT_EQ(p.width, 3);
            EXPECT_EQ(p.height, 2);
            int w = 0, h = 0;
            EXPECT_TRUE(renderer->TextureSize(p.texture, w, h));
            EXPECT_EQ(w, 3);
        } else {
            EXPECT_EQ(lines, 0) << "the caller reports it";
            EXPECT_FALSE(p.error.empty());
            EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
        }
    }
    // Nobody waits for this one: the downloader says why it failed.
    const std::string unasked = server.Url("/missing-too.png");
    downloader.Fetch(unasked, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // With no callback to count, the log line itself is what the loop waits for.
    while (log.Count("download: " + unasked + " failed: ") == 0 && std::chrono::steady_clock::now() < until) {
        clock.Advance(1.0 / 60);
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(log.Count("download: " + unasked + " failed: "), 1);
    // Locals are destroyed in reverse order, the engine before the downloader attached to it, so
    // the downloader is stopped while both still exist.
    downloader.Stop();
}

TEST(CurlPictureDownloaderTest, StopCancelsTransfersInFlight) {
    TinyServer server({{"/slow", Ok(SmallPng())}});
    platform::MemoryLog log;
    CurlPictureDownloader downloader(log);
    platform::ManualClock clock;
    platform::MemoryPreferences prefs;
    platform::RecordingAudio audio;
    platform::Engine engine({&clock, &log, &prefs, &audio}, 1);
    downloader.Attach(engine);
    bool called = false;
    downloader.Fetch(server.Url("/slow"), [&](const Picture&) { called = true; });
    // Gives the request real time to get under way, so that Stop meets a transfer and not just a
    // queued address.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    downloader.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // A frame is where answers are handed over, so running one after Stop shows that the cancelled
    // request leaves no late callback behind.
    engine.Frame();
    EXPECT_FALSE(called);
}

}  // namespace
