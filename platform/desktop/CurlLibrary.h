#pragma once
// libcurl, opened the first time something goes online rather than linked
// into the program: it brings some thirty libraries (TLS, Kerberos, LDAP and
// the rest), about 5 MB of memory a player who never goes online does not
// need. Shared by every curl user of the desktop build (the picture
// downloader, the harbour's HTTP client).
#include <curl/curl.h>

#include <atomic>
#include <initializer_list>
#include <optional>
#include <string>

namespace platform::desktop {

// The few entry points the game uses, with libcurl's own signatures.
struct CurlApi {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Where a transfer's answer goes: into `body`, cut off (and the transfer
// failed) past `maxBytes`; `stopping` set ends the transfer early.
struct CurlBody {
    std::string* body;
    size_t maxBytes;
    const std::atomic<bool>* stopping;
    bool tooLarge = false;   // the cap cut the answer off
};
// Sends the transfer's answer to `sink` and lets its stop flag end it.
void ReceiveBody(const CurlApi& api, CURL* curl, CurlBody& sink);

// libcurl, opened and globally set up once (safe from any thread); nullptr
// when it cannot be opened, with the reason in `error` every time.
const CurlApi* Curl(std::string& error);

// Opens and sets up libcurl under the first of `names` that loads; Curl()
// does this once with the usual names.
std::optional<CurlApi> OpenCurl(std::initializer_list<const char*> names, std::string& error);

}  // namespace platform::desktop
