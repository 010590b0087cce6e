#pragma once
// --- The pipe host: the host protocol over two file descriptors, for an
// embedding application (or a test) that plays the phone application.
//
// Events, written on the game thread, one JSON line each:
//   {"event": "ShowAds", "arg": "wyrn"}
//   {"event": "SubmitScoreAuto\u0000", "arg": "1300"}
// Answers, read by a reader thread, one JSON line each:
//   {"object": "AndroidManager", "method": "LoadScoreDataCallBack", "arg": "0|0|..."}
// are handed to Engine::PostHostAnswer and so reach the bridge on the game
// thread in the next frame. Only the host's three answers to the bridge
// object are accepted; a malformed line, another object or another method is
// logged (on the game thread) and dropped. Lines longer than kMaxLine are
// dropped whole.
//
// Rejected lines are logged one by one up to three of a kind in a burst; the
// rest of the burst is counted ("... and 9,999 more like it").
//
// Events never block the game: the event descriptor is made non-blocking
// (its old flags come back in the destructor), what the host has not taken
// yet waits in a queue of at most kMaxQueuedEvents lines and kMaxQueuedBytes,
// and the reader thread writes it out as the host makes room. When the host
// does not keep up, the oldest waiting events are dropped: one line names the
// first, and one more line, when the queue next empties (or the host is
// destroyed), counts every dropped event by name, so a dropped save or score
// submission is always named.
//
// The host never closes the descriptors. The destructor stops and joins the
// reader thread; destroy the host before the engine. When the other side
// closes its answer end, the reader logs one line and stops reading; a broken
// event pipe is logged once and later events are dropped.
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Services.h"

namespace platform {

class Engine;

class PipeHost : public HostActivity {
public:
    static constexpr size_t kMaxLine = 64 * 1024;
    static constexpr size_t kMaxQueuedEvents = 256;
    static constexpr size_t kMaxQueuedBytes = 1 << 20;
    // Rejected answer lines logged one by one in a burst, per kind.
    static constexpr int kShownPerKind = 3;

    // `answerFd`: read end carrying answers; `eventFd`: write end for events.
    PipeHost(Engine& engine, int answerFd, int eventFd);
    ~PipeHost() override;
    PipeHost(const PipeHost&) = delete;
    PipeHost& operator=(const PipeHost&) = delete;

    void OnEvent(std::string_view event, std::string_view arg) override;

    // --- The wire format (public for tests)
    // One event line, '\n' included.
    static std::string EncodeEvent(std::string_view event, std::string_view arg);
    struct Answer {
        std::string object, method, arg;
    };
    // Parses one answer line (without its '\n'). False with `error` set when
    // the line is not a JSON object of string members with "object" and
    // "method" ("arg" defaults to ""); checks nothing about the names.
    static bool DecodeAnswer(std::string_view line, Answer& out, std::string& error);

    // Events waiting for the host (tests, diagnostics).
    size_t QueuedEvents();

private:
    struct Waiting {
        std::string event, line;
    };
    enum Rejection { Malformed, UnknownObject, NotAnAnswer, Overlong, kRejectionKinds };
    struct RejectCount {
        int shown = 0;
        long long more = 0;
        std::chrono::steady_clock::time_point last{};
    };

    void IoLoop();
    bool ReadAnswers(std::string& pending, bool& overlong);
    void HandleLine(std::string_view line);
    void Reject(Rejection kind, std::string line);
    void EndRejectBursts();
    void PostLog(std::string line);
    void Wake();
    // Under outMutex_: writes what the host takes now; log lines go to `logs`.
    void FlushLocked(std::vector<std::string>& logs);
    void DropSummaryLocked(std::vector<std::string>& logs, const char* when);

    Engine& engine_;
    int answerFd_;
    int eventFd_;
    int eventFlags_ = -1;              // the descriptor's flags before us
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;

    std::mutex outMutex_;              // guards everything below
    std::deque<Waiting> queue_;
    size_t frontDone_ = 0;             // bytes of the front line already written
    size_t queuedBytes_ = 0;
    bool eventsBroken_ = false;
    bool dropping_ = false;            // dropped since the queue last emptied
    std::map<std::string, long long> dropped_;

    RejectCount rejects_[kRejectionKinds];   // reader thread only
};

}  // namespace platform
