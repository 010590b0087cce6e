#include "platform/desktop/CurlLibrary.h"

#include <SDL.h>

#include <mutex>

namespace platform::desktop {

namespace {

template <typename F>
void Bind(void* library, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out && missing.empty()) missing = name;
}

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<CurlBody*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;   // ends the transfer
    }
    sink->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlBody*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

void ReceiveBody(const CurlApi& api, CURL* curl, CurlBody& sink) {
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
}

std::optional<CurlApi> OpenCurl(std::initializer_list<const char*> names, std::string& error) {
    void* library = nullptr;
    for (const char* name : names)
        if ((library = SDL_LoadObject(name))) break;
    if (!library) {
        error = "libcurl is not installed";
        return std::nullopt;
    }
    CurlApi api{};
    CURLcode (*globalInit)(long) = nullptr;
    std::string missing;
    Bind(library, "curl_global_init", globalInit, missing);
    Bind(library, "curl_easy_init", api.easy_init, missing);
    Bind(library, "curl_easy_setopt", api.easy_setopt, missing);
    Bind(library, "curl_easy_perform", api.easy_perform, missing);
    Bind(library, "curl_easy_getinfo", api.easy_getinfo, missing);
    Bind(library, "curl_easy_cleanup", api.easy_cleanup, missing);
    Bind(library, "curl_easy_strerror", api.easy_strerror, missing);
    Bind(library, "curl_slist_append", api.slist_append, missing);
    Bind(library, "curl_slist_free_all", api.slist_free_all, missing);
    // The library stays open either way: a half-bound one is never called,
    // and closing a library others may have set up is worse than keeping it.
    if (!missing.empty()) {
        error = "libcurl lacks " + missing;
        return std::nullopt;
    }
    if (const CURLcode rc = globalInit(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        error = std::string("libcurl cannot start: ") + api.easy_strerror(rc);
        return std::nullopt;
    }
    return api;
}

const CurlApi* Curl(std::string& error) {
    // Its global set-up is process-wide and not safe to run twice at once:
    // the first transfer does it, whichever thread that is on.
    static std::once_flag once;
    static std::optional<CurlApi> api;
    static std::string why;
    std::call_once(once, [] {
        // The runtime library's names: Debian's two builds, then others'.
        api = OpenCurl({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.4.dylib", "libcurl.so", "libcurl.dll"}, why);
    });
    if (!api) {
        error = why;
        return nullptr;
    }
    return &*api;
}

}  // namespace platform::desktop
