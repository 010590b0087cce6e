#pragma once
// --- HTTP requests from the game (the harbour client's transport)
// The desktop sends them with libcurl on a worker thread
// (platform/desktop/CurlHttpClient.h); `done` is called later on the game
// thread, exactly once. Status 0 means no answer (offline, refused, timed out).
#include <functional>
#include <map>
#include <string>

namespace platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::map<std::string, std::string> headers;
};

struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string error;   // why there was no answer
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, std::function<void(const HttpAnswer&)> done) = 0;
};

}  // namespace platform
