#pragma once
// libcurl's process-wide set-up, done once for every curl user of the
// desktop build (the picture downloader, the harbour's HTTP client): its
// global init is not safe to run from two threads at once. It runs before
// the first transfer, not at start: it wakes the TLS libraries, a few
// megabytes of memory a player who never goes online does not need.
#include <curl/curl.h>

#include <mutex>

namespace platform::desktop {

inline void EnsureCurlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace platform::desktop
