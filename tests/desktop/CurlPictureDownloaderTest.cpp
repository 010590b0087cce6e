// Picture downloads against a small HTTP server on the loopback: a good
// picture arrives on the game thread as a texture; every kind of failure
// (not found, not a picture, too big, too many pixels, refused, wrong
// scheme, a redirect to a file, too slow) is one log line with the reason.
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

#include "platform/desktop/SdlRenderer.h"

namespace fs = std::filesystem;
using platform::Picture;
using platform::desktop::CurlPictureDownloader;

namespace {

// Answers GET requests from a table of path -> raw HTTP response.
class TinyServer {
public:
    explicit TinyServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::thread([this, c] { Answer(c); }).detach();
        }
    }
    void Answer(int c) {
        std::string req;
        char buf[1024];
        while (req.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        const size_t a = req.find(' '), b = req.find(' ', a + 1);
        const std::string path = a == std::string::npos ? "" : req.substr(a + 1, b - a - 1);
        auto it = answers_.find(path);
        std::string out = it != answers_.end() ? it->second : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        if (path == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
        ::close(c);
    }
    std::map<std::string, std::string> answers_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string Ok(const std::string& body, const std::string& type = "image/png") {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// A 3 x 2 PNG made with SDL_image.
std::string SmallPng() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    const fs::path p = fs::temp_directory_path() / ("broadside-dl-" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(p);
    return ss.str();
}

// The start of a PNG that claims to be 100000 x 100000 pixels.
std::string GiantPngHeader() {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0dIHDR", 8);
    b += std::string("\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 13);
    b += std::string(4, '\0');
    b += std::string(200, 'x');
    return b;
}

TEST(CurlPictureDownloaderTest, PicturesArriveOnTheGameThreadAndFailuresSayWhy) {
    TinyServer server({
        {"/ok.png", Ok(SmallPng())},
        {"/text", Ok("hello, this is not a picture", "text/plain")},
        {"/big", Ok(std::string(50000, 'x'))},
        {"/giant.png", Ok(GiantPngHeader())},
        {"/to-file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n"},
        {"/slow", Ok(SmallPng())},
    });

    platform::ManualClock clock;
    platform::MemoryLog log;
    platform::MemoryPreferences prefs;
    platform::RecordingAudio audio;
    auto renderer = platform::desktop::SdlRenderer::Offscreen(8, 8, "/nonexistent", log);
    CurlPictureDownloader::Limits limits;
    limits.maxBytes = 10000;
    limits.totalSeconds = 1;
    CurlPictureDownloader downloader(log, limits);
    platform::EngineServices services{&clock, &log, &prefs, &audio, nullptr, &downloader, renderer.get()};
    platform::Engine engine(services, 1);
    downloader.Attach(engine);

    struct Case {
        std::string url;
        bool ok;
        std::string reason;   // a fragment of the error text
    };
    const std::vector<Case> cases = {
        {server.Url("/ok.png"), true, ""},
        {server.Url("/missing.png"), false, "404"},
        {server.Url("/text"), false, "not a picture"},
        {server.Url("/big"), false, "larger than 10000 bytes"},
        {server.Url("/giant.png"), false, "100000x100000 pixels is too large"},
        {server.Url("/to-file"), false, "file"},
        {server.Url("/slow"), false, "imed out"},
        {"http://127.0.0.1:1/refused.png", false, "onnect"},
        {"file:///etc/hostname", false, "file"},
        {"not a url at all", false, ""},
    };
    std::map<std::string, std::vector<Picture>> results;
    const std::thread::id gameThread = std::this_thread::get_id();
    bool offThread = false;
    for (const Case& c : cases)
        downloader.Fetch(c.url, [&, url = c.url](const Picture& p) {
            if (std::this_thread::get_id() != gameThread) offThread = true;
            results[url].push_back(p);
        });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (results.size() < cases.size() && std::chrono::steady_clock::now() < deadline) {
        clock.Advance(1.0 / 60);
        engine.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(offThread);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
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
            EXPECT_EQ(lines, 1);
            EXPECT_FALSE(p.error.empty());
            EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
        }
    }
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
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    downloader.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    engine.Frame();
    EXPECT_FALSE(called);
}

}  // namespace
