#pragma once
// --- HTTP for the harbour client in the browser
// The browser's own fetch: relative addresses go to the page's own origin
// (the page served by a harbour talks to it with no address set), no
// cookies, no redirects followed, a time-out and an answer size cap as the
// desktop's libcurl client has. Answers come back through the page's event
// loop and are handed to `done` in a later frame, on the game thread (the
// engine's Post), exactly once; status 0 means no answer.
#include <functional>
#include <map>

#include "platform/Http.h"

namespace platform {
class Engine;
}

namespace platform::web {

class FetchHttpClient : public HttpClient {
public:
    explicit FetchHttpClient(Engine& engine);
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void Send(HttpRequest request, std::function<void(const HttpAnswer&)> done) override;

    int totalSeconds = 20;
    size_t maxBytes = 4u << 20;

    // The page's answer for request `id`.
    void Answered(int id, int status, std::string body, std::string error);
    static FetchHttpClient* Current() { return current_; }

private:
    static FetchHttpClient* current_;
    Engine& engine_;
    std::map<int, std::function<void(const HttpAnswer&)>> pending_;
    int nextId_ = 1;
};

}  // namespace platform::web
