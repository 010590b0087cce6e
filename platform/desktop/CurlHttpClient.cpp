/*
 * Carries HTTP requests over libcurl on one worker thread and hands the answers back through the
 * deliver function. Send queues a job, Run performs it through Transfer, and the caller's callback
 * then runs wherever deliver puts it. A transfer that fails still yields an answer, with the
 * reason in its error text. Once the worker is stopping, a finished answer is dropped and its
 * callback is not called.
 */
#include "platform/desktop/CurlHttpClient.h"

#include "platform/desktop/CurlLibrary.h"

namespace platform::desktop {

CurlHttpClient::CurlHttpClient(Deliver deliver) : deliver_(std::move(deliver)) {
    // A client exists only when the game plays online: libcurl is opened as
    // the worker starts, beside the start-up, so that the first question (a
    // run's seed, asked as a level is picked) waits for no library to load.
    worker_.Start([this](Job& job) { Run(job); },
                  [] {
                      // The reason for a failed load can be dropped here: Curl keeps it and gives
                      // it again to each Transfer.
                      std::string unused;
                      Curl(unused);
                  });
}

CurlHttpClient::~CurlHttpClient() { Stop(); }

void CurlHttpClient::Stop() { worker_.Stop(); }

void CurlHttpClient::Send(HttpRequest request, std::function<void(const HttpAnswer&)> done) {
    worker_.Push({std::move(request), std::move(done)});
}

void CurlHttpClient::Run(Job& job) {
    HttpAnswer answer = Transfer(job.request);
    if (worker_.stopping()) return;
    if (job.done) deliver_([done = std::move(job.done), answer = std::move(answer)]() { done(answer); });
}

HttpAnswer CurlHttpClient::Transfer(const HttpRequest& r) {
    HttpAnswer a;
    const CurlApi* api = Curl(a.error);
    if (!api) return a;
    CURL* curl = api->easy_init();
    if (!curl) {
        a.error = "cannot start a transfer";
        return a;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    CurlBody sink{&a.body, maxBytes, &worker_.stopping()};
    curl_slist* headers = nullptr;
    for (const auto& [k, v] : r.headers) headers = api->slist_append(headers, (k + ": " + v).c_str());
    if (!r.body.empty()) headers = api->slist_append(headers, "Content-Type: application/json");
    api->easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 302 comes back as a finished answer with status 302, just as a 404 does.
    api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    api->easy_setopt(curl, CURLOPT_TIMEOUT, totalSeconds);
    api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    ReceiveBody(*api, curl, sink);
    api->easy_setopt(curl, CURLOPT_USERAGENT, "broadside");
    api->easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method != "GET") {
        // libcurl keeps only a pointer to this body, so the request must outlive easy_perform. The
        // explicit size lets a body hold zero bytes.
        api->easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        api->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = api->easy_perform(curl);
    if (rc == CURLE_OK) {
        long status = 0;
        api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        a.status = static_cast<int>(status);
    } else {
        // A transfer cut off midway may have filled part of the body; clearing it keeps that part
        // from passing as an answer.
        a.body.clear();
        a.error = errbuf[0] ? errbuf : api->easy_strerror(rc);
    }
    api->slist_free_all(headers);
    api->easy_cleanup(curl);
    return a;
}

}  // namespace platform::desktop
