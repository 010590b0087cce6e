/*
 * Carries events from the engine out to the page's script and answers from the page back to the
 * engine. OnEvent calls the page's handler synchronously, so that handler may re-enter through
 * broadside_host_default before OnEvent returns. The two exported C functions find their target
 * through the static current_ pointer and do nothing while it is null. An answer passes a length
 * check, decoding and an object and method check, in that order, before it is posted to the
 * engine.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include "platform/Engine.h"
#include "platform/HostAnswers.h"
#include "platform/Json.h"
#include "platform/host/PipeHost.h"
#include "platform/web/WebStorage.h"

namespace platform::web {

namespace {

// The event goes to the page as JSON text, so that every character (NUL
// included) arrives as it was.
EM_JS(void, broadside_host_event, (const char* json), {
    const message = JSON.parse(UTF8ToString(json));
    const host = typeof window !== "undefined" ? window.broadsideHost : undefined;
    if (!host || typeof host.onEvent !== "function") {
        console.log("page host: no window.broadsideHost.onEvent; event " + JSON.stringify(message.event) + " dropped");
        return;
    }
    try {
        host.onEvent(message.event, message.arg);
    } catch (e) {
        console.log("page host: window.broadsideHost.onEvent failed: " + e);
    }
});

// Up to 48 characters of outside text for a log line, control characters as '?'.
std::string Excerpt(std::string_view text) {
    std::string out(text.substr(0, 48));
    // The cast keeps bytes from 0x80 up, negative where char is signed, from passing as control
    // characters.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (text.size() > 48) out += "...";
    return out;
}

}  // namespace

WebHost* WebHost::current_ = nullptr;

WebHost::WebHost(Engine& engine, std::string cloudPath) : engine_(engine), fallback_(engine, std::move(cloudPath)) {
    current_ = this;
}

WebHost::~WebHost() {
    // When a newer host has already taken over current_, destroying the older one must leave it
    // alone.
    if (current_ == this) current_ = nullptr;
}

void WebHost::OnEvent(std::string_view event, std::string_view arg) {
    // The text travels as a C string, which ends at its first NUL, so EscapeJson has to write a
    // NUL as an escape.
    const std::string json = "{\"event\": \"" + EscapeJson(event) + "\", \"arg\": \"" + EscapeJson(arg) + "\"}";
    broadside_host_event(json.c_str());
}

void WebHost::DefaultEvent(std::string_view event, std::string_view arg) {
    // The fallback runs first so that the copy into browser storage includes what it wrote.
    fallback_.OnEvent(event, arg);
    // The cloud copy may have changed.
    PersistData();
}

void WebHost::Answer(std::string_view line) {
    // A line of exactly kMaxLine bytes still passes.
    if (line.size() > PipeHost::kMaxLine) {
        engine_.log().Write("page host: answer longer than " + std::to_string(PipeHost::kMaxLine) + " bytes dropped");
        return;
    }
    PipeHost::Answer answer;
    std::string error;
    if (!PipeHost::DecodeAnswer(line, answer, error)) {
        engine_.log().Write("page host: malformed answer dropped (" + Excerpt(error) + "): " + Excerpt(line));
        return;
    }
    switch (host::CheckAnswer(answer.object, answer.method)) {
        case host::AnswerCheck::Ok: break;
        case host::AnswerCheck::UnknownObject:
            engine_.log().Write("page host: answer for unknown object \"" + Excerpt(answer.object) + "\" rejected");
            return;
        case host::AnswerCheck::NotAnAnswer:
            engine_.log().Write("page host: method \"" + Excerpt(answer.method) + "\" is not an answer of the bridge; rejected");
            return;
    }
    // Logged before the post, because the next line moves answer.method away.
    engine_.log().Write("page host: answer " + answer.method + " accepted");
    engine_.PostHostAnswer(std::move(answer.method), std::move(answer.arg));
}

}  // namespace platform::web

extern "C" {

// A negative length counts as 0; converted to the view's unsigned size it would become enormous.
EMSCRIPTEN_KEEPALIVE void broadside_host_answer(const char* line, int length) {
    if (auto* h = platform::web::WebHost::Current()) h->Answer(std::string_view(line, length > 0 ? length : 0));
}

EMSCRIPTEN_KEEPALIVE void broadside_host_default(const char* event, int eventLength, const char* arg, int argLength) {
    if (auto* h = platform::web::WebHost::Current())
        h->DefaultEvent(std::string_view(event, eventLength > 0 ? eventLength : 0),
                        std::string_view(arg, argLength > 0 ? argLength : 0));
}

}  // extern "C"
