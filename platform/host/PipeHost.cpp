#include "platform/host/PipeHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/HostAnswers.h"
#include "platform/Numbers.h"
#include "platform/Json.h"

namespace platform {

// --- JSON

std::string PipeHost::EncodeEvent(std::string_view event, std::string_view arg) {
    // The closing newline is the record separator, so it belongs to the line's byte count and is
    // written with it. Escaping keeps quotes and line breaks in the texts from ending the string
    // or the record early.
    return "{\"event\": \"" + EscapeJson(event) + "\", \"arg\": \"" + EscapeJson(arg) + "\"}\n";
}

namespace {

// Up to 48 characters of a line for a log message, control characters as '?'.
std::string Excerpt(std::string_view line) {
    std::string out(line.substr(0, 48));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (line.size() > 48) out += "...";
    return out;
}

}  // namespace

namespace {

// Reads an answer line with nlohmann-json's parser straight into the answer,
// building no tree (answers come as fast as the pipe carries them): one
// object whose members are all strings; reading stops at the first thing
// that is not.
class AnswerReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit AnswerReader(PipeHost::Answer& out) : out_(out) {}

    bool null() override { return NotAString(); }
    bool boolean(bool) override { return NotAString(); }
    bool number_integer(number_integer_t) override { return NotAString(); }
    bool number_unsigned(number_unsigned_t) override { return NotAString(); }
    bool number_float(number_float_t, const string_t&) override { return NotAString(); }
    bool binary(binary_t&) override { return NotAString(); }
    bool start_array(std::size_t) override { return NotAString(); }
    bool end_array() override { return NotAString(); }
    bool start_object(std::size_t) override {
        if (depth_++ == 0) return true;
        return NotAString();
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool key(string_t& name) override {
        key_ = std::move(name);
        return true;
    }
    bool string(string_t& value) override {
        if (depth_ == 0) return NotAString();
        if (key_ == "object") out_.object = std::move(value), haveObject_ = true;
        else if (key_ == "method") out_.method = std::move(value), haveMethod_ = true;
        else if (key_ == "arg") out_.arg = std::move(value);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = JsonParseError(e.what());
        return false;
    }

    // After a whole parse: "" or what was wrong.
    std::string Error() const {
        if (!error_.empty()) return error_;
        if (!haveObject_) return "no \"object\"";
        if (!haveMethod_) return "no \"method\"";
        return "";
    }

private:
    bool NotAString() {
        error_ = depth_ == 0 ? "not a JSON object" : "member \"" + key_ + "\" is not a string";
        return false;
    }

    PipeHost::Answer& out_;
    int depth_ = 0;
    std::string key_;
    std::string error_;
    bool haveObject_ = false, haveMethod_ = false;
};

}  // namespace

bool PipeHost::DecodeAnswer(std::string_view line, Answer& out, std::string& error) {
    out = Answer{};
    // A line that does not even open an object is refused before the parser
    // starts: a host gone wrong sends such lines by the thousand.
    if (const size_t first = line.find_first_not_of(" \t\r\n"); first == std::string_view::npos || line[first] != '{') {
        error = "not a JSON object";
        return false;
    }
    AnswerReader reader(out);
    const bool parsed = nlohmann::json::sax_parse(line, &reader);
    error = reader.Error();
    if (parsed && error.empty()) return true;
    if (error.empty()) error = "not JSON";
    out = Answer{};
    return false;
}

// --- The host

namespace {

// Saves and score submissions: a drop of one of these is always named.
bool Precious(std::string_view event) {
    // The NUL is part of this event's name, so the view needs the explicit length 16; built from
    // the bare literal it would stop after fifteen letters and not match.
    return event == "SaveStarString" || event == "SaveScoreString" || event == std::string_view("SubmitScoreAuto\0", 16) ||
           event == "SubmitScore";
}

// The event name as a log shows it (the NUL of "SubmitScoreAuto\0" as \0).
std::string EventName(std::string_view event) {
    std::string out;
    for (unsigned char c : event.substr(0, 48)) {
        if (c == 0) out += "\\0";
        else if (c < 0x20 || c == 0x7f) out += '?';
        else out += static_cast<char>(c);
    }
    return out;
}

// Indexed by Rejection in EndRejectBursts, so the order must match that enum.
const char* const kRejectionNames[] = {"malformed answer dropped", "answer for an unknown object rejected",
                                       "method that is not an answer of the bridge rejected",
                                       "overlong answer line dropped"};

// Quiet time after which a kind of rejected line is logged one by one again.
constexpr auto kRejectQuiet = std::chrono::seconds(1);

}  // namespace

PipeHost::PipeHost(Engine& engine, int answerFd, int eventFd) : engine_(engine), answerFd_(answerFd), eventFd_(eventFd) {
    // The original flags are kept so the destructor can put them back: they belong to the open
    // file description, which other descriptors or processes may share. Non-blocking mode matters
    // because OnEvent writes on its caller's thread while holding outMutex_, and a full pipe would
    // stall it.
    eventFlags_ = ::fcntl(eventFd_, F_GETFL);
    if (eventFlags_ >= 0 && !(eventFlags_ & O_NONBLOCK) && ::fcntl(eventFd_, F_SETFL, eventFlags_ | O_NONBLOCK) != 0)
        engine_.log().Write(std::string("host pipe: cannot make the event channel non-blocking (") + std::strerror(errno) +
                            ")");
    int wake[2];
    // Both ends are non-blocking: Wake must not stall on a full pipe, and the drain loop in IoLoop
    // ends when a read finds nothing more.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        engine_.log().Write(std::string("host pipe: no wake-up pipe (") + std::strerror(errno) +
                            "); answers are not read and events the host cannot take at once are dropped");
        return;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Started last, since IoLoop uses the descriptors and wakeRead_ from its first pass.
    reader_ = std::thread([this] { IoLoop(); });
}

PipeHost::~PipeHost() {
    // stop_ is set before the wake-up byte is written, so the thread woken by that byte finds it
    // set. The pipe ends are closed only after the join, while nobody polls them any longer.
    stop_ = true;
    Wake();
    if (reader_.joinable()) reader_.join();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
    std::vector<std::string> logs;
    {
        std::lock_guard lock(outMutex_);
        // What still waits is counted as dropped, including a front line the host has taken only
        // in part. dropping_ must be set too, or DropSummaryLocked would return without a word.
        for (const Waiting& w : queue_) ++dropped_[w.event];
        if (!queue_.empty()) dropping_ = true;
        queue_.clear();
        DropSummaryLocked(logs, "the host had not taken them when the game closed the channel");
    }
    for (const std::string& line : logs) engine_.log().Write(line);
    if (eventFlags_ >= 0 && !(eventFlags_ & O_NONBLOCK)) ::fcntl(eventFd_, F_SETFL, eventFlags_);
}

void PipeHost::Wake() {
    if (wakeWrite_ < 0) return;
    const char byte = 1;
    // A full wake-up pipe already says "look again".
    while (::write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
}

void PipeHost::PostLog(std::string line) {
    // The task captures the engine and not this object, so it stays valid if it runs after the
    // PipeHost is gone.
    Engine* engine = &engine_;
    engine_.Post([engine, line = std::move(line)] { engine->log().Write(line); });
}

// A line that is partly written still counts as queued.
size_t PipeHost::QueuedEvents() {
    std::lock_guard lock(outMutex_);
    return queue_.size();
}

// Call with outMutex_ held. It closes one spell of dropping with a single line and clears the
// counts: two SaveStarString and one ShowAds give a total of 3, each name with its own count, and
// the note about lost saves.
void PipeHost::DropSummaryLocked(std::vector<std::string>& logs, const char* when) {
    if (!dropping_) return;
    dropping_ = false;
    if (dropped_.empty()) return;
    long long total = 0;
    std::string names;
    bool precious = false;
    for (const auto& [event, n] : dropped_) {
        total += n;
        precious = precious || Precious(event);
        names += (names.empty() ? "" : ", ") + EventName(event) + " " + Thousands(n);
    }
    logs.push_back("host pipe: " + Thousands(total) + " event" + (total == 1 ? "" : "s") + " dropped (" + when +
                   "): " + names + (precious ? "; the dropped saves and score submissions did not reach the host" : ""));
    dropped_.clear();
}

// Call with outMutex_ held. Writes from the front until the queue is empty, the host has no room
// or the channel fails; the last is permanent.
void PipeHost::FlushLocked(std::vector<std::string>& logs) {
    if (eventsBroken_) return;
    // A host that went away must not take the game with it: SIGPIPE is held
    // for these writes and a pending one is consumed, so the write just fails.
    sigset_t pipeSet, oldSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    // The old mask is saved and restored because this runs on two threads: the caller of OnEvent
    // gets its own setting back, while the reader thread, which already blocks SIGPIPE, keeps it
    // blocked.
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    int failure = 0;
    while (!queue_.empty()) {
        const std::string& line = queue_.front().line;
        ssize_t n = ::write(eventFd_, line.data() + frontDone_, line.size() - frontDone_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;   // the host has no room now
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for the reason.
            failure = n < 0 ? errno : EIO;
            break;
        }
        // A write may take part of a line. If 60 of 100 bytes go out, frontDone_ is 60 and the
        // next flush starts at byte 60. queuedBytes_ counts whole lines, so it falls by 100 only
        // when the line is finished.
        frontDone_ += static_cast<size_t>(n);
        if (frontDone_ == line.size()) {
            queuedBytes_ -= line.size();
            queue_.pop_front();
            frontDone_ = 0;
        }
    }
    if (failure == EPIPE) {
        // The failed write left SIGPIPE pending on this thread. It is taken here with a zero
        // timeout, before the mask is restored, or it would be delivered at that moment.
        const timespec zero{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &zero) == SIGPIPE) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
    if (failure != 0) {
        eventsBroken_ = true;
        logs.push_back(std::string("host pipe: events can no longer be sent (") + std::strerror(failure) +
                       "); later events are dropped");
        for (const Waiting& w : queue_) ++dropped_[w.event];
        if (!queue_.empty()) dropping_ = true;
        queue_.clear();
        queuedBytes_ = 0;
        frontDone_ = 0;
        DropSummaryLocked(logs, "the event channel broke");
        return;
    }
    // The summary waits until the queue has run empty, so a long spell of dropping gives one total
    // and not a line per event.
    if (queue_.empty()) DropSummaryLocked(logs, "while the host was not reading");
}

void PipeHost::OnEvent(std::string_view event, std::string_view arg) {
    std::vector<std::string> logs;
    bool wait = false;
    {
        std::lock_guard lock(outMutex_);
        if (eventsBroken_) return;
        Waiting w{std::string(event), EncodeEvent(event, arg)};
        // Room for the new line: the oldest waiting lines go first; a line
        // the host has begun to take is finished, never cut.
        while (!queue_.empty() && (queue_.size() >= kMaxQueuedEvents || queuedBytes_ + w.line.size() > kMaxQueuedBytes)) {
            // Once the front line has bytes written, the next one goes instead: cutting the front
            // would leave half a JSON object in the stream, joined to the line after it.
            const size_t victim = frontDone_ > 0 ? 1 : 0;
            // Only the half-taken line is left, so nothing can be dropped, and the new line is
            // queued even if that exceeds the byte limit.
            if (victim >= queue_.size()) break;
            const Waiting& old = queue_[victim];
            // Only the first drop of a spell is announced at once; the rest are counted for the
            // summary.
            if (!dropping_ && dropped_.empty())
                logs.push_back("host pipe: the host is not reading its events; dropping the oldest waiting ones, first \"" +
                               EventName(old.event) + "\"");
            dropping_ = true;
            ++dropped_[old.event];
            // `old` refers into the queue, so its name and size must be used before the erase.
            queuedBytes_ -= old.line.size();
            queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(victim));
        }
        queuedBytes_ += w.line.size();
        queue_.push_back(std::move(w));
        // A size of 1 means no older line is waiting, so the event can go out straight away.
        // Otherwise the host had no room before, and the reader thread sends the lines in order.
        if (queue_.size() == 1) FlushLocked(logs);
        wait = !queue_.empty();
    }
    if (wait) Wake();   // the reader thread writes the rest as the host makes room
    // Posted after outMutex_ is released, so the engine is not called with the queue locked.
    for (std::string& line : logs) PostLog(std::move(line));
}

// Runs on the reader thread, as EndRejectBursts does, so the counters need no lock.
void PipeHost::Reject(Rejection kind, std::string line) {
    RejectCount& r = rejects_[kind];
    const auto now = std::chrono::steady_clock::now();
    if (r.more == 0 && r.shown > 0 && now - r.last >= kRejectQuiet) r.shown = 0;
    r.last = now;
    if (r.shown < kShownPerKind) {
        ++r.shown;
        PostLog(std::move(line));
    } else {
        ++r.more;
    }
}

// The burst is over (nothing more to read for now): say how many were not shown.
void PipeHost::EndRejectBursts() {
    for (int k = 0; k < kRejectionKinds; ++k) {
        RejectCount& r = rejects_[k];
        if (r.more == 0) continue;
        PostLog("host pipe: \u2026 and " + Thousands(r.more) + " more like it (" + kRejectionNames[k] + ")");
        // `shown` is left as it is, so bad lines that follow right after the summary are still
        // counted, not shown, until the quiet time has passed.
        r.more = 0;
    }
}

void PipeHost::HandleLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;   // blank line
    Answer answer;
    std::string error;
    if (!DecodeAnswer(line, answer, error)) {
        Reject(Malformed, "host pipe: malformed answer dropped (" + Excerpt(error) + "): " + Excerpt(line));
        return;
    }
    switch (host::CheckAnswer(answer.object, answer.method)) {
        case host::AnswerCheck::Ok: break;
        case host::AnswerCheck::UnknownObject:
            Reject(UnknownObject, "host pipe: answer for unknown object \"" + Excerpt(answer.object) + "\" rejected");
            return;
        case host::AnswerCheck::NotAnAnswer:
            Reject(NotAnAnswer, "host pipe: method \"" + Excerpt(answer.method) + "\" is not an answer of the bridge; rejected");
            return;
    }
    engine_.PostHostAnswer(std::move(answer.method), std::move(answer.arg));
}

// One read of the answer channel; false once it has ended.
bool PipeHost::ReadAnswers(std::string& pending, bool& overlong) {
    // Does one read per call, so a host that sends without pause cannot keep IoLoop from writing
    // events. `pending` and `overlong` carry an unfinished line over to the next call.
    char buffer[4096];
    ssize_t n = ::read(answerFd_, buffer, sizeof buffer);
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return true;
        EndRejectBursts();
        PostLog(std::string("host pipe: answers can no longer be read (") + std::strerror(errno) + ")");
        return false;
    }
    if (n == 0) {
        // A last line without a newline is still handled when the channel ends, unless it was
        // already being dropped.
        if (!pending.empty() && !overlong) HandleLine(pending);
        EndRejectBursts();
        PostLog("host pipe: the host closed its answer channel");
        return false;
    }
    const std::string tooLong = "host pipe: answer line longer than " + std::to_string(kMaxLine) + " bytes dropped";
    size_t start = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (buffer[i] != '\n') continue;
        if (!overlong) {
            // With "x" pending and "ab\ncd" read, "xab" is handled here and "cd" becomes the new
            // pending text.
            pending.append(buffer + start, i - start);
            if (pending.size() <= kMaxLine) HandleLine(pending);
            else Reject(Overlong, tooLong);
        }
        pending.clear();
        overlong = false;
        start = i + 1;
    }
    if (!overlong) {
        pending.append(buffer + start, static_cast<size_t>(n) - start);
        // Checked after each read, so an endless line cannot grow the buffer by more than one read
        // past kMaxLine. The line is reported here once; its remaining bytes are skipped until the
        // newline clears `overlong`.
        if (pending.size() > kMaxLine) {
            Reject(Overlong, tooLong);
            pending.clear();
            overlong = true;
        }
    }
    return true;
}

void PipeHost::IoLoop() {
    // SIGPIPE stays held on this thread for good: a write to a host that is
    // gone fails with EPIPE instead of ending the game.
    sigset_t pipeSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, nullptr);

    std::string pending;
    bool overlong = false;   // inside a line that is being dropped
    bool answersOpen = true;
    while (!stop_) {
        bool wantWrite;
        {
            std::lock_guard lock(outMutex_);
            wantWrite = !queue_.empty() && !eventsBroken_;
        }
        // poll ignores negative descriptors, so -1 switches an entry off. Room for writing is
        // watched only while lines wait; an idle pipe is nearly always writable and would make the
        // loop spin.
        pollfd fds[3] = {{answersOpen ? answerFd_ : -1, POLLIN, 0}, {wakeRead_, POLLIN, 0},
                         {wantWrite ? eventFd_ : -1, POLLOUT, 0}};
        // The first poll does not wait: a result of 0 means the input has paused, which is the
        // moment to report a burst before sleeping without limit.
        int ready = ::poll(fds, 3, 0);
        if (ready == 0) {
            EndRejectBursts();   // nothing more has come: a burst of bad lines is over
            ready = ::poll(fds, 3, -1);
        }
        if (ready < 0) {
            if (errno == EINTR) continue;
            PostLog(std::string("host pipe: cannot wait for answers (") + std::strerror(errno) + ")");
            return;
        }
        if (fds[1].revents != 0) {
            char drain[64];
            // Emptied fully, or the next poll would return at once. The queue is looked at again
            // after this, so an event whose byte is taken here is still seen.
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
            if (stop_) return;
        }
        // Any flag counts, errors and hang-ups included: the write then fails and FlushLocked
        // marks the channel broken, which ends the watching.
        if (fds[2].revents != 0) {
            std::vector<std::string> logs;
            {
                std::lock_guard lock(outMutex_);
                FlushLocked(logs);
            }
            for (std::string& line : logs) PostLog(std::move(line));
        }
        // A hang-up is also left to the read, which first yields the remaining data. Once the
        // answers have ended the loop goes on, so events are still delivered.
        if (answersOpen && fds[0].revents != 0) answersOpen = ReadAnswers(pending, overlong);
    }
}

}  // namespace platform
