#include "platform/host/PipeHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/Engine.h"
#include "platform/Json.h"

namespace platform {

// --- JSON

std::string PipeHost::EncodeEvent(std::string_view event, std::string_view arg) {
    return "{\"event\": \"" + EscapeJson(event) + "\", \"arg\": \"" + EscapeJson(arg) + "\"}\n";
}

namespace {

// A small reader for one flat JSON object whose members are all strings.
class JsonLine {
public:
    explicit JsonLine(std::string_view text) : s_(text) {}

    bool Object(PipeHost::Answer& out, std::string& error) {
        bool haveObject = false, haveMethod = false;
        Blank();
        if (!Eat('{')) return Fail(error, "not a JSON object");
        Blank();
        if (!Eat('}')) {
            while (true) {
                std::string key, value;
                Blank();
                if (!String(key, error)) return false;
                Blank();
                if (!Eat(':')) return Fail(error, "expected ':' after a member name");
                Blank();
                if (Peek() != '"') return Fail(error, "member \"" + key + "\" is not a string");
                if (!String(value, error)) return false;
                if (key == "object") out.object = std::move(value), haveObject = true;
                else if (key == "method") out.method = std::move(value), haveMethod = true;
                else if (key == "arg") out.arg = std::move(value);
                Blank();
                if (Eat(',')) continue;
                if (Eat('}')) break;
                return Fail(error, "expected ',' or '}'");
            }
        }
        Blank();
        if (pos_ != s_.size()) return Fail(error, "text after the object");
        if (!haveObject) return Fail(error, "no \"object\"");
        if (!haveMethod) return Fail(error, "no \"method\"");
        return true;
    }

private:
    char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
    bool Eat(char c) {
        if (Peek() != c || pos_ >= s_.size()) return false;
        ++pos_;
        return true;
    }
    void Blank() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) ++pos_;
    }
    static bool Fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }
    bool String(std::string& out, std::string& error) { return ReadJsonString(s_, pos_, out, error); }

    std::string_view s_;
    size_t pos_ = 0;
};

// Up to 48 characters of a line for a log message, control characters as '?'.
std::string Excerpt(std::string_view line) {
    std::string out(line.substr(0, 48));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (line.size() > 48) out += "...";
    return out;
}

}  // namespace

bool PipeHost::DecodeAnswer(std::string_view line, Answer& out, std::string& error) {
    out = Answer{};
    return JsonLine(line).Object(out, error);
}

// --- The host

PipeHost::PipeHost(Engine& engine, int answerFd, int eventFd) : engine_(engine), answerFd_(answerFd), eventFd_(eventFd) {
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        engine_.log().Write(std::string("host pipe: no wake-up pipe (") + std::strerror(errno) + "); answers are not read");
        return;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    reader_ = std::thread([this] { ReadLoop(); });
}

PipeHost::~PipeHost() {
    if (wakeWrite_ >= 0) {
        const char stop = 1;
        while (::write(wakeWrite_, &stop, 1) < 0 && errno == EINTR) {
        }
    }
    if (reader_.joinable()) reader_.join();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void PipeHost::PostLog(std::string line) {
    Engine* engine = &engine_;
    engine_.Post([engine, line = std::move(line)] { engine->log().Write(line); });
}

void PipeHost::OnEvent(std::string_view event, std::string_view arg) {
    if (eventsBroken_) return;
    const std::string line = EncodeEvent(event, arg);
    // A host that went away must not take the game with it: SIGPIPE is held
    // for this write and a pending one is consumed, so the write just fails.
    sigset_t pipeSet, oldSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    size_t done = 0;
    int failure = 0;
    while (done < line.size()) {
        ssize_t n = ::write(eventFd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (failure == EPIPE) {
        const timespec zero{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &zero) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
    if (failure != 0) {
        eventsBroken_ = true;
        engine_.log().Write(std::string("host pipe: events can no longer be sent (") + std::strerror(failure) +
                            "); later events are dropped");
    }
}

void PipeHost::HandleLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;   // blank line
    Answer answer;
    std::string error;
    if (!DecodeAnswer(line, answer, error)) {
        PostLog("host pipe: malformed answer dropped (" + Excerpt(error) + "): " + Excerpt(line));
        return;
    }
    if (answer.object != kBridgeObject) {
        PostLog("host pipe: answer for unknown object \"" + Excerpt(answer.object) + "\" rejected");
        return;
    }
    bool known = false;
    for (std::string_view m : kAnswerMethods) known = known || answer.method == m;
    if (!known) {
        PostLog("host pipe: method \"" + Excerpt(answer.method) + "\" is not an answer of the bridge; rejected");
        return;
    }
    engine_.PostHostAnswer(std::move(answer.method), std::move(answer.arg));
}

void PipeHost::ReadLoop() {
    std::string pending;
    bool overlong = false;   // inside a line that is being dropped
    char buffer[4096];
    while (true) {
        pollfd fds[2] = {{answerFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            PostLog(std::string("host pipe: cannot wait for answers (") + std::strerror(errno) + ")");
            return;
        }
        if (fds[1].revents != 0) return;   // stopping
        if (fds[0].revents == 0) continue;
        ssize_t n = ::read(answerFd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            PostLog(std::string("host pipe: answers can no longer be read (") + std::strerror(errno) + ")");
            return;
        }
        if (n == 0) {
            if (!pending.empty() && !overlong) HandleLine(pending);
            PostLog("host pipe: the host closed its answer channel");
            return;
        }
        size_t start = 0;
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
            if (buffer[i] != '\n') continue;
            if (!overlong) {
                pending.append(buffer + start, i - start);
                if (pending.size() <= kMaxLine) HandleLine(pending);
                else PostLog("host pipe: answer line longer than " + std::to_string(kMaxLine) + " bytes dropped");
            }
            pending.clear();
            overlong = false;
            start = i + 1;
        }
        if (!overlong) {
            pending.append(buffer + start, static_cast<size_t>(n) - start);
            if (pending.size() > kMaxLine) {
                PostLog("host pipe: answer line longer than " + std::to_string(kMaxLine) + " bytes dropped");
                pending.clear();
                overlong = true;
            }
        }
    }
}

}  // namespace platform
