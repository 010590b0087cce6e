#pragma once
// --- Downloading pictures in the browser
// Fetches a picture with the browser's own fetch (http and https only,
// redirects followed by the browser, no cookies), with the same limits as the
// desktop downloader: no answer headers within `connectSeconds` or the whole
// transfer longer than `totalSeconds` is a time-out, an answer above
// `maxBytes` is cut off and fails, a picture wider or taller than `maxSide`
// pixels is refused. The picture is decoded with SDL2_image, registered with
// the renderer and handed to `done` in a later frame, on the game thread;
// any failure is one log line with the reason, and `done` gets ok = false.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/Engine.h"

namespace platform::web {

class FetchPictureDownloader : public PictureDownloader {
public:
    struct Limits {
        int connectSeconds = 10;
        int totalSeconds = 30;
        size_t maxBytes = 4u << 20;
        int maxSide = 4096;
    };
    FetchPictureDownloader(Log& log, Limits limits);
    explicit FetchPictureDownloader(Log& log) : FetchPictureDownloader(log, Limits{}) {}
    ~FetchPictureDownloader() override;
    FetchPictureDownloader(const FetchPictureDownloader&) = delete;
    FetchPictureDownloader& operator=(const FetchPictureDownloader&) = delete;

    void Attach(Engine& engine) { engine_ = &engine; }
    void Fetch(const std::string& url, std::function<void(const Picture&)> done) override;
    // Transfers still running are dropped (their answers are ignored).
    void Stop();

    // The page's answer for transfer `id` (broadside-page.js): the body, or
    // the reason it failed.
    void Finished(int id, const uint8_t* data, size_t size);
    void Failed(int id, const std::string& error);
    static FetchPictureDownloader* Current() { return current_; }
    static FetchPictureDownloader* Instance() { return current_; }
    void Note(const std::string& line) { log_.Write(line); }

private:
    struct Job {
        std::string url;
        std::function<void(const Picture&)> done;
    };
    void Deliver(Job job, Picture picture, std::vector<uint8_t> rgba);

    static FetchPictureDownloader* current_;
    Log& log_;
    Limits limits_;
    Engine* engine_ = nullptr;
    std::map<int, Job> jobs_;
    int nextId_ = 1;
};

}  // namespace platform::web
