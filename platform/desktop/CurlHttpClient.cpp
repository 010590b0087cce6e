#include "platform/desktop/CurlHttpClient.h"

#include <curl/curl.h>

#include "platform/desktop/CurlGlobal.h"

namespace platform::desktop {

namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    const std::atomic<bool>* stopping;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (s->body->size() + n > s->maxBytes) return 0;
    s->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Sink*>(user)->stopping->load() ? 1 : 0;
}

}  // namespace

CurlHttpClient::CurlHttpClient(Deliver deliver) : deliver_(std::move(deliver)) {
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() { Stop(); }

void CurlHttpClient::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CurlHttpClient::Send(HttpRequest request, std::function<void(const HttpAnswer&)> done) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back({std::move(request), std::move(done)});
    wake_.notify_one();
}

void CurlHttpClient::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpAnswer answer = Transfer(job.request);
        if (stopping_) return;
        if (job.done)
            deliver_([done = std::move(job.done), answer = std::move(answer)]() { done(answer); });
    }
}

HttpAnswer CurlHttpClient::Transfer(const HttpRequest& r) {
    HttpAnswer a;
    EnsureCurlGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        a.error = "cannot start a transfer";
        return a;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    Sink sink{&a.body, maxBytes, &stopping_};
    curl_slist* headers = nullptr;
    for (const auto& [k, v] : r.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    if (!r.body.empty()) headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, totalSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "broadside");
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        a.status = static_cast<int>(status);
    } else {
        a.body.clear();
        a.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return a;
}

}  // namespace platform::desktop
