#pragma once
// --- Downloading pictures
// Fetches a picture over HTTP(S) with libcurl on one worker thread
// (certificates checked, http and https only, redirects limited, a time-out
// and a size cap), decodes it with SDL2_image, and on the game thread (through
// Engine::Post) registers it with the renderer and calls `done`. On any
// failure `done` gets ok = false and the reason, and reports it (one line is
// the caller's to write); a failed fetch without `done` is logged here.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/desktop/JobWorker.h"

namespace platform::desktop {

class CurlPictureDownloader : public PictureDownloader {
public:
    struct Limits {
        long connectSeconds = 10;
        long totalSeconds = 30;
        size_t maxBytes = 4u << 20;     // bigger answers are cut off and fail
        int maxSide = 4096;             // pixels; larger pictures are refused
    };
    CurlPictureDownloader(Log& log, Limits limits);
    explicit CurlPictureDownloader(Log& log) : CurlPictureDownloader(log, Limits{}) {}
    // Stops the worker (see Stop).
    ~CurlPictureDownloader() override;
    CurlPictureDownloader(const CurlPictureDownloader&) = delete;
    CurlPictureDownloader& operator=(const CurlPictureDownloader&) = delete;

    // The engine that receives results: its Post and its renderer. Call before
    // the first Fetch.
    void Attach(Engine& engine) { engine_ = &engine; }
    void Fetch(const std::string& url, std::function<void(const Picture&)> done) override;
    // Cancels transfers in flight and joins the worker. Call before the engine
    // goes away; fetches not yet delivered are dropped.
    void Stop();

private:
    struct Job {
        std::string url;
        std::function<void(const Picture&)> done;
    };
    void Run(Job& job);
    void Deliver(Job job, Picture picture, std::vector<uint8_t> rgba);
    // One transfer; returns false with the reason.
    bool Download(const std::string& url, std::string& body, std::string& error);

    Log& log_;
    Limits limits_;
    Engine* engine_ = nullptr;
    JobWorker<Job> worker_;   // last: its thread uses the members above
};

}  // namespace platform::desktop
