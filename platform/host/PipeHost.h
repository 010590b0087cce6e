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
// The descriptors stay the caller's: the host neither closes them nor changes
// their flags. The destructor stops and joins the reader thread; destroy the
// host before the engine. When the other side closes its end, the reader
// logs one line and ends; a broken event pipe is logged once and later
// events are dropped.
#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Services.h"

namespace platform {

class Engine;

class PipeHost : public HostActivity {
public:
    static constexpr size_t kMaxLine = 64 * 1024;
    // The bridge object and the answers it takes from the host.
    static constexpr std::string_view kBridgeObject = "AndroidManager";
    static constexpr std::string_view kAnswerMethods[] = {"LeaderBoardScoreCallback", "LoadStarDataCallBack",
                                                          "LoadScoreDataCallBack"};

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

private:
    void ReadLoop();
    void HandleLine(std::string_view line);
    void PostLog(std::string line);

    Engine& engine_;
    int answerFd_;
    int eventFd_;
    int wakeRead_ = -1, wakeWrite_ = -1;
    bool eventsBroken_ = false;        // game thread only
    std::thread reader_;
};

}  // namespace platform
