/*
 * Sends HTTP requests through the page's fetch and brings each answer back to the callback that
 * came with it. Send files the callback under a fresh id and starts the script, which later calls
 * the exported C function with that id. That function reaches the client through the static
 * current_ pointer, and Answered takes the callback out and posts it to the engine.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"

namespace platform::web {

namespace {

// The pointers are borrowed from the caller's strings, so they must be read before this returns:
// the async function runs synchronously up to its first await, by when the url, headers and body
// have been decoded.
EM_JS(void, broadside_http_start,
      (int id, const char* method, const char* url, const char* headers, const char* body, int bodySize, double maxBytes,
       int totalMs),
      {
          const answer = (status, text, error) => {
              const put = (s) => {
                  const size = lengthBytesUTF8(s) + 1;
                  const ptr = _malloc(size);
                  stringToUTF8(s, ptr, size);
                  return ptr;
              };
              const t = put(text), e = put(error);
              _broadside_http_done(id, status, t, e);
              _free(t);
              _free(e);
          };
          const control = new AbortController();
          let why = "";
          const timer = setTimeout(() => { why = "no answer within " + totalMs / 1000 + " s"; control.abort(); }, totalMs);
          const init = {
              method: UTF8ToString(method),
              headers: JSON.parse(UTF8ToString(headers)),
              credentials: "omit",
              redirect: "error",
              signal: control.signal,
          };
          if (bodySize > 0) init.body = UTF8ToString(body, bodySize);
          (async () => {
              try {
                  const r = await fetch(UTF8ToString(url), init);
                  const text = await r.text();
                  // Stopped only after the body is read, so the limit covers headers and body
                  // together.
                  clearTimeout(timer);
                  if (text.length > maxBytes) return answer(0, "", "answer larger than " + maxBytes + " bytes");
                  answer(r.status, text, "");
              } catch (e) {
                  clearTimeout(timer);
                  // An abort by the timer also lands here; `why` is then set and replaces the
                  // browser's own abort message.
                  answer(0, "", why || String(e && e.message ? e.message : e));
              }
          })();
      });

}  // namespace

FetchHttpClient* FetchHttpClient::current_ = nullptr;

FetchHttpClient::FetchHttpClient(Engine& engine) : engine_(engine) { current_ = this; }

FetchHttpClient::~FetchHttpClient() {
    // A client created later may have taken over current_, which must then stay.
    if (current_ == this) current_ = nullptr;
}

void FetchHttpClient::Send(HttpRequest request, std::function<void(const HttpAnswer&)> done) {
    const bool schemeOk = request.url.rfind("/", 0) == 0 || request.url.rfind("http://", 0) == 0 ||
                          request.url.rfind("https://", 0) == 0;
    if (!schemeOk) {
        // Answered later, as every answer is.
        engine_.Post([done] { done({0, "", "only http and https addresses"}); });
        return;
    }
    // Starts as an object so that a request without headers gives "{}", not "null".
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    if (!request.body.empty() && !request.headers.count("Content-Type")) headers["Content-Type"] = "application/json";
    const int id = nextId_++;
    pending_[id] = std::move(done);
    broadside_http_start(id, request.method.c_str(), request.url.c_str(), headers.dump().c_str(), request.body.c_str(),
                         static_cast<int>(request.body.size()), static_cast<double>(maxBytes), totalSeconds * 1000);
}

void FetchHttpClient::Answered(int id, int status, std::string body, std::string error) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    auto done = std::move(it->second);
    // Erased before posting, so a second answer for the same id finds nothing.
    pending_.erase(it);
    HttpAnswer a{status, std::move(body), std::move(error)};
    engine_.Post([done = std::move(done), a = std::move(a)] { done(a); });
}

}  // namespace platform::web

extern "C" {

// The script frees both strings once this returns; the std::string parameters hold copies.
EMSCRIPTEN_KEEPALIVE void broadside_http_done(int id, int status, const char* body, const char* error) {
    if (auto* c = platform::web::FetchHttpClient::Current()) c->Answered(id, status, body ? body : "", error ? error : "");
}

}  // extern "C"
