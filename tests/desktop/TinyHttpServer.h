#pragma once
// A small HTTP server for the download tests: it listens on 127.0.0.1 on a
// free port, answers GET requests from a table of path -> raw HTTP response
// (404 for anything else) and waits 2.5 s before answering a path that
// contains "slow". Plus helpers for answers and a tiny PNG.
#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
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
#include <string>
#include <thread>

namespace testhttp {

namespace fs = std::filesystem;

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
        if (path.find("slow") != std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
        ::close(c);
    }
    std::map<std::string, std::string> answers_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

inline std::string Ok(const std::string& body, const std::string& type = "image/png") {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// A 3 x 2 PNG made with SDL_image.
inline std::string SmallPng() {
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

}  // namespace testhttp
