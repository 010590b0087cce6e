/*
 * Runs picture downloads through the browser's fetch and turns the bytes into renderer textures.
 * Fetch files a job under a fresh id and starts the JavaScript transfer, which keeps the time and
 * size limits and later calls back through an exported C function. That function finds the
 * downloader through current_, and Finished or Failed takes the job out by its id, so a job is
 * answered at most once. Deliver posts the outcome to the engine, where the texture is registered
 * before the caller hears of it. Attach must come before Fetch.
 */
#include "platform/web/FetchPictureDownloader.h"

#include <emscripten.h>

#include <cstring>

#include "platform/sdl/SdlRenderer.h"

namespace platform::web {

namespace {

EM_JS(void, broadside_fetch_start, (int id, const char* url, double maxBytes, int connectMs, int totalMs), {
    const address = UTF8ToString(url);
    const finish = (ok, bytes, error) => {
        if (ok) {
            // An empty body still gets a real one-byte block. The block is freed as soon as the
            // C++ call returns, so the receiver must copy what it keeps.
            const ptr = _malloc(Math.max(1, bytes.length));
            HEAPU8.set(bytes, ptr);
            _broadside_fetch_done(id, ptr, bytes.length);
            _free(ptr);
        } else {
            const size = lengthBytesUTF8(error) + 1;
            const ptr = _malloc(size);
            stringToUTF8(error, ptr, size);
            _broadside_fetch_failed(id, ptr);
            _free(ptr);
        }
    };
    const control = new AbortController();
    let why = "";
    const stop = (reason) => { if (!why) { why = reason; control.abort(); } };
    const connectTimer = setTimeout(() => stop("no answer within " + connectMs / 1000 + " s"), connectMs);
    const totalTimer = setTimeout(() => stop("transfer took longer than " + totalMs / 1000 + " s"), totalMs);
    const done = (ok, bytes, error) => { clearTimeout(connectTimer); clearTimeout(totalTimer); finish(ok, bytes, error); };
    (async () => {
        try {
            const answer = await fetch(address, { signal: control.signal, credentials: "omit", redirect: "follow" });
            // fetch resolves once the headers are in, so only the total timer runs on while the
            // body is read.
            clearTimeout(connectTimer);
            if (!answer.ok) return done(false, null, "HTTP status " + answer.status);
            // A missing header gives 0 and a malformed one NaN; both pass this test, so the bytes
            // are counted again as they arrive.
            const length = Number(answer.headers.get("Content-Length"));
            if (length > maxBytes) { stop("too large"); return done(false, null, "answer larger than " + maxBytes + " bytes"); }
            const parts = [];
            let total = 0;
            if (answer.body && answer.body.getReader) {
                const reader = answer.body.getReader();
                for (;;) {
                    const { value, done: end } = await reader.read();
                    if (end) break;
                    total += value.length;
                    // Checked before the chunk is kept: with a limit of 4194304, a body of exactly
                    // that size passes and one byte more ends the transfer.
                    if (total > maxBytes) {
                        stop("too large");
                        return done(false, null, "answer larger than " + maxBytes + " bytes");
                    }
                    parts.push(value);
                }
            } else {
                const whole = new Uint8Array(await answer.arrayBuffer());
                if (whole.length > maxBytes) return done(false, null, "answer larger than " + maxBytes + " bytes");
                parts.push(whole);
                total = whole.length;
            }
            const bytes = new Uint8Array(total);
            let at = 0;
            // Chunks are laid end to end: lengths 3 and 5 go to offsets 0 and 3, and `at` ends at
            // 8.
            for (const p of parts) { bytes.set(p, at); at += p.length; }
            done(true, bytes, "");
        } catch (e) {
            // After a time-out the exception only speaks of an abort, so the reason kept by stop()
            // goes first.
            done(false, null, why || String(e && e.message ? e.message : e));
        }
    })();
});

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

FetchPictureDownloader* FetchPictureDownloader::current_ = nullptr;

FetchPictureDownloader::FetchPictureDownloader(Log& log, Limits limits) : log_(log), limits_(limits) { current_ = this; }

FetchPictureDownloader::~FetchPictureDownloader() { Stop(); }

void FetchPictureDownloader::Stop() {
    // The browser's transfers run on, but their ids no longer match a job, so `done` is not called
    // for them.
    jobs_.clear();
    // A newer downloader may have taken the place already; it must stay reachable.
    if (current_ == this) current_ = nullptr;
}

void FetchPictureDownloader::Fetch(const std::string& url, std::function<void(const Picture&)> done) {
    if (!engine_) {
        log_.Write("download: " + url + " failed: the downloader is not attached to an engine");
        return;
    }
    // The comparison is case-sensitive and looks only at the start of the address.
    if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) {
        Picture failed;
        failed.error = "only http and https addresses are fetched";
        Deliver(Job{url, std::move(done)}, std::move(failed), {});
        return;
    }
    // Ids count upwards and are not handed out again, so a late answer cannot reach another job.
    const int id = nextId_++;
    jobs_[id] = Job{url, std::move(done)};
    // The script copies the address before its first wait, so `url` need not outlive this call.
    // Seconds become milliseconds: 10 gives 10000.
    broadside_fetch_start(id, url.c_str(), static_cast<double>(limits_.maxBytes), limits_.connectSeconds * 1000,
                          limits_.totalSeconds * 1000);
}

void FetchPictureDownloader::Finished(int id, const uint8_t* data, size_t size) {
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return;
    // The job is moved out first because erase destroys the map's entry.
    Job job = std::move(it->second);
    jobs_.erase(it);
    Picture picture;
    std::vector<uint8_t> rgba;
    std::string error;
    if (size > limits_.maxBytes) {
        error = "answer larger than " + std::to_string(limits_.maxBytes) + " bytes";
    } else {
        picture.ok = desktop::DecodePictureRgba(std::string(reinterpret_cast<const char*>(data), size), limits_.maxSide,
                                                picture.width, picture.height, rgba, error);
    }
    if (!picture.ok) {
        picture.error = error;
        // A failed picture reports 0x0 and carries no pixels, whatever the decoder had filled in.
        picture.width = picture.height = 0;
        rgba.clear();
    }
    Deliver(std::move(job), std::move(picture), std::move(rgba));
}

void FetchPictureDownloader::Failed(int id, const std::string& error) {
    auto it = jobs_.find(id);
    if (it == jobs_.end()) return;
    Job job = std::move(it->second);
    jobs_.erase(it);
    Picture picture;
    picture.error = error;
    Deliver(std::move(job), std::move(picture), {});
}

void FetchPictureDownloader::Deliver(Job job, Picture picture, std::vector<uint8_t> rgba) {
    // The posted task holds the engine and the log instead of `this`, so it can run after the
    // downloader is gone; those two must still exist then.
    Engine* engine = engine_;
    Log* log = &log_;
    engine->Post([engine, log, job = std::move(job), picture = std::move(picture), rgba = std::move(rgba)]() mutable {
        if (picture.ok) {
            if (RenderBackend* r = engine->renderer()) {
                // The name comes from the address, so fetching the same address again registers
                // under the same texture name.
                picture.texture = "picture:" + job.url;
                r->AddTexture(picture.texture, picture.width, picture.height, rgba);
            } else {
                picture.ok = false;
                picture.error = "no renderer to show it";
            }
        }
        // Comes after the renderer check, so a picture that decoded but had no renderer is logged
        // as a failure too.
        if (!picture.ok) log->Write("download: " + job.url + " failed: " + picture.error);
        if (job.done) job.done(picture);
    });
}

}  // namespace platform::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void broadside_fetch_done(int id, const uint8_t* data, int size) {
    // A negative size is taken as 0, as the cast would otherwise make it huge.
    if (auto* d = platform::web::FetchPictureDownloader::Current())
        d->Finished(id, data, size > 0 ? static_cast<size_t>(size) : 0);
}

EMSCRIPTEN_KEEPALIVE void broadside_fetch_failed(int id, const char* error) {
    if (auto* d = platform::web::FetchPictureDownloader::Current()) d->Failed(id, error ? error : "");
}

// Fetches a picture the way the game does and logs the outcome (checks of the
// downloader from the page: Module._broadside_check_download(url)).
EMSCRIPTEN_KEEPALIVE void broadside_check_download(const char* url) {
    auto* d = platform::web::FetchPictureDownloader::Instance();
    if (!d || !url) return;
    // The callback runs after this function has returned, so it needs its own copy of the page's
    // string.
    const std::string address = url;
    d->Fetch(address, [d, address](const platform::Picture& p) {
        // Only success is noted here, since Deliver already logs failures.
        if (p.ok) d->Note("download: " + address + " ok, " + std::to_string(p.width) + "x" + std::to_string(p.height) + " pixels");
    });
}

}  // extern "C"
