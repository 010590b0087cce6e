#pragma once
// --- Server: HTTP/1.1 over Boost.Beast, the API and the game's site
// Keep-alive connections on a few threads; a request's body is read up to
// the largest run submission and refused with 413 beyond it. Every answer
// writes one JSON line to the access log: time, address, method, path
// (never the query or any header), status, bytes, milliseconds.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harbour/Api.h"

namespace harbour {

struct ServerConfig {
    std::string address = "127.0.0.1";
    unsigned short port = 8080;      // 0: any free port
    int threads = 4;
    std::string site;                // the built site's folder ("" serves none)
    std::vector<std::string> corsOrigins;  // origins besides our own that may call the API
    FILE* accessLog = stderr;        // nullptr: none
};

class Server {
public:
    Server(Api& api, ServerConfig config);
    ~Server();
    // Binds and starts the threads; false (with a line on stderr) when the
    // port cannot be had.
    bool Start();
    unsigned short port() const { return port_; }
    // Stops taking connections, lets the API verify every accepted run, then
    // ends the threads.
    void Stop();
    // Blocks until Stop() has finished (from a signal, say).
    void Wait();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    unsigned short port_ = 0;
};

}  // namespace harbour
