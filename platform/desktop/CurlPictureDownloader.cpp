/*
 * Turns a picture's address into a texture: a worker thread downloads and decodes it, then a
 * closure posted to the engine registers the pixels and tells the caller. Fetch queues the job,
 * Run does the slow part through Download, and Deliver crosses to the engine's side. Attach must
 * come before the first Fetch, and Stop before the engine goes away, because the worker posts
 * through the engine pointer.
 */
#include "platform/desktop/CurlPictureDownloader.h"

#include <SDL.h>

#include <cstring>

#include "platform/desktop/CurlLibrary.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform::desktop {

CurlPictureDownloader::CurlPictureDownloader(Log& log, Limits limits) : log_(log), limits_(limits) {
    // SDL keeps per-thread state (its error text) that it frees only for its
    // own threads; the worker is ours, so it hands it back on the way out.
    worker_.Start([this](Job& job) { Run(job); }, {}, [] { SDL_TLSCleanup(); });
}

CurlPictureDownloader::~CurlPictureDownloader() { Stop(); }

void CurlPictureDownloader::Stop() { worker_.Stop(); }

void CurlPictureDownloader::Fetch(const std::string& url, std::function<void(const Picture&)> done) {
    if (!engine_) {
        // Nothing can deliver the answer; a programming mistake, not bad data.
        log_.Write("download: " + url + " failed: the downloader is not attached to an engine");
        return;
    }
    worker_.Push({url, std::move(done)});
}

void CurlPictureDownloader::Run(Job& job) {
    Picture picture;
    std::vector<uint8_t> rgba;
    std::string body, error;
    if (Download(job.url, body, error)) {
        // Quitting does not wait for this: the decode stops at its next read.
        picture.ok =
            DecodePictureRgba(body, limits_.maxSide, picture.width, picture.height, rgba, error, &worker_.stopping());
    }
    // A stop can itself make the download or the decode fail; leaving here keeps that from being
    // reported as a bad picture.
    if (worker_.stopping()) return;
    if (!picture.ok) {
        picture.error = error;
        picture.width = picture.height = 0;
        rgba.clear();
    }
    Deliver(std::move(job), std::move(picture), std::move(rgba));
}

void CurlPictureDownloader::Deliver(Job job, Picture picture, std::vector<uint8_t> rgba) {
    Engine* engine = engine_;
    Log* log = &log_;
    // The closure copies the two pointers and owns the rest, so it does not touch the downloader
    // when it runs; the engine and the log must still exist then.
    engine->Post([engine, log, job = std::move(job), picture = std::move(picture), rgba = std::move(rgba)]() mutable {
        if (picture.ok) {
            if (RenderBackend* r = engine->renderer()) {
                // The name comes from the address alone, so a second fetch of the same one
                // registers under the same name. Registering comes before done, so the caller can
                // use the texture at once.
                picture.texture = "picture:" + job.url;
                r->AddTexture(picture.texture, picture.width, picture.height, rgba);
            } else {
                picture.ok = false;
                picture.error = "no renderer to show it";
            }
        }
        // Whoever asked reports a failure in its own words; a fetch nobody
        // waits for is logged here.
        if (job.done)
            job.done(picture);
        else if (!picture.ok)
            log->Write("download: " + job.url + " failed: " + picture.error);
    });
}

bool CurlPictureDownloader::Download(const std::string& url, std::string& body, std::string& error) {
    const CurlApi* api = Curl(error);
    if (!api) return false;
    CURL* curl = api->easy_init();
    if (!curl) {
        error = "cannot start a transfer";
        return false;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    CurlBody sink{&body, limits_.maxBytes, &worker_.stopping()};
    api->easy_setopt(curl, CURLOPT_URL, url.c_str());
    api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    api->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // A status of 400 or more fails the transfer, so an error page never reaches the decoder.
    api->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
    api->easy_setopt(curl, CURLOPT_TIMEOUT, limits_.totalSeconds);
    // This refuses an answer whose declared length is over the cap; OnData counts the bytes as
    // they arrive and catches one that declares none.
    api->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    ReceiveBody(*api, curl, sink);
    api->easy_setopt(curl, CURLOPT_USERAGENT, "Broadside");
    CURLcode rc = api->easy_perform(curl);
    api->easy_cleanup(curl);
    if (rc == CURLE_OK) return true;
    // When OnData refuses a chunk, curl reports only a write error, so the flag picks the clearer
    // reason. With the default cap it reads "answer larger than 4194304 bytes".
    if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        error = "answer larger than " + std::to_string(limits_.maxBytes) + " bytes";
    else
        error = errbuf[0] ? errbuf : api->easy_strerror(rc);
    return false;
}

}  // namespace platform::desktop
