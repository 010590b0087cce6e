#pragma once
// --- HTTP for the harbour client, with libcurl off the game thread
// One worker thread; http and https only, certificates checked, no
// redirects, time-outs and an answer size cap. Answers reach the game
// thread through `deliver` (the engine's Post in the game).
#include <functional>

#include "platform/Http.h"
#include "platform/desktop/JobWorker.h"

namespace platform::desktop {

class CurlHttpClient : public HttpClient {
public:
    using Deliver = std::function<void(std::function<void()>)>;
    explicit CurlHttpClient(Deliver deliver);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, std::function<void(const HttpAnswer&)> done) override;
    // Drops what is queued, ends the transfer in flight, joins the worker.
    void Stop();

    long connectSeconds = 5;
    long totalSeconds = 20;
    size_t maxBytes = 4u << 20;

private:
    struct Job {
        HttpRequest request;
        std::function<void(const HttpAnswer&)> done;
    };
    void Run(Job& job);
    HttpAnswer Transfer(const HttpRequest& r);

    Deliver deliver_;
    JobWorker<Job> worker_;   // last: its thread uses the members above
};

}  // namespace platform::desktop
