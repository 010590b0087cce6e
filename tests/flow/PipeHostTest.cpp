#include "platform/host/PipeHost.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "tests/flow/FlowFixture.h"

namespace {

using platform::PipeHost;

// --- The wire format

TEST(PipeHostFormat, EventsAreOneJsonLineAndTheNulSurvives) {
    EXPECT_EQ(PipeHost::EncodeEvent("ShowAds", "wyrn"), "{\"event\": \"ShowAds\", \"arg\": \"wyrn\"}\n");
    EXPECT_EQ(PipeHost::EncodeEvent(std::string_view("SubmitScoreAuto\0", 16), "1300"),
              "{\"event\": \"SubmitScoreAuto\\u0000\", \"arg\": \"1300\"}\n");
    EXPECT_EQ(PipeHost::EncodeEvent("TostMessage", "say \"arr\"\\\n\t\x01"),
              "{\"event\": \"TostMessage\", \"arg\": \"say \\\"arr\\\"\\\\\\n\\t\\u0001\"}\n");
}

TEST(PipeHostFormat, AnswersDecodeOrSayWhatIsWrong) {
    struct Case {
        const char* line;
        bool ok;
        const char* method;
        std::string arg;
    };
    const Case cases[] = {
        {R"({"object": "AndroidManager", "method": "LoadStarDataCallBack", "arg": "1|2"})", true, "LoadStarDataCallBack", "1|2"},
        {R"({"method":"m","object":"o"})", true, "m", ""},
        {R"(  {"object":"o","method":"m","arg":"\u00e9\ud83c\udff4\u0000x","extra":"y"}  )", true, "m",
         std::string("\xc3\xa9\xf0\x9f\x8f\xb4\0x", 8)},
        {R"({"object":"o","method":"m","arg":"a\"b\\c\/d\n"})", true, "m", "a\"b\\c/d\n"},
        {"", false, "", ""},
        {"not json at all", false, "", ""},
        {R"({"object":"o"})", false, "", ""},
        {R"({"object":"o","method":"m","arg":5})", false, "", ""},
        {R"({"object":"o","method":"m"} trailing)", false, "", ""},
        {R"({"object":"o","method":"m","arg":"\x"})", false, "", ""},
        {R"({"object":"o","method":"m","arg":"\ud800"})", false, "", ""},
        {R"({"object":"o","method":"m","arg":"\u12"})", false, "", ""},
        {R"({"object":"o","method":"m","arg":"unterminated)", false, "", ""},
        {R"({"object":"o","method":"m",})", false, "", ""},
        {R"(["object","o"])", false, "", ""},
    };
    for (const Case& c : cases) {
        PipeHost::Answer a;
        std::string error;
        const bool ok = PipeHost::DecodeAnswer(c.line, a, error);
        EXPECT_EQ(ok, c.ok) << c.line;
        if (ok && c.ok) {
            EXPECT_EQ(a.method, c.method) << c.line;
            EXPECT_EQ(a.arg, c.arg) << c.line;
        }
        if (!ok) {
            EXPECT_FALSE(error.empty()) << c.line;
        }
    }
}

// --- End to end with a host process

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n') return line;
        line += c;
    }
    return line.empty() ? std::string("\x04") : line;   // \x04: end of the channel
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The stand-in phone application: echoes every event line it gets on
// `record`, answers a data request with garbage first and then the copy, and
// answers a leaderboard submission with a higher leaderboard score.
[[noreturn]] void HostProcess(int events, int answers, int record) {
    const std::string stars = FlowFixture::List({3, 2, 1, 0, 0, 0});
    const std::string scores = FlowFixture::List({900, 800, 700, 600});
    while (true) {
        const std::string line = ReadLine(events);
        if (line == "\x04") break;
        WriteAll(record, line + "\n");
        if (line == R"({"event": "RequestGameData", "arg": "wyrn"})") {
            WriteAll(answers, "this is not json\n");
            WriteAll(answers, "\n");
            WriteAll(answers, R"({"object": "Player", "method": "LoadStarDataCallBack", "arg": "9|9|9|9|9|9"})" "\n");
            WriteAll(answers, R"({"object": "AndroidManager", "method": "RequestGameData", "arg": "wyrn"})" "\n");
            WriteAll(answers, R"({"object": "AndroidManager", "method": "LoadScoreDataCallBack", "arg": 5})" "\n");
            WriteAll(answers, "{\"object\": \"AndroidManager\", \"method\": \"x\", \"arg\": \"" +
                                  std::string(PipeHost::kMaxLine + 10, 'a') + "\"}\n");
            // One answer split over several writes, with a Windows line end.
            const std::string star = R"({"object": "AndroidManager", "method": "LoadStarDataCallBack", "arg": ")" + stars + "\"}\r\n";
            WriteAll(answers, star.substr(0, 20));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            WriteAll(answers, star.substr(20));
            WriteAll(answers, R"({"object": "AndroidManager", "method": "LoadScoreDataCallBack", "arg": ")" + scores + "\"}\n");
        } else if (line.starts_with(R"({"event": "SubmitScoreAuto\u0000", "arg": ")")) {
            WriteAll(answers, R"({"object": "AndroidManager", "method": "LeaderBoardScoreCallback", "arg": "9000"})" "\n");
        }
    }
    ::close(record);
    ::close(answers);
    ::_exit(0);
}

class PipeHostTest : public FlowFixture {
protected:
    // Steps frames until `done` holds; the host is another process, so this
    // waits in real time while the game clock steps as usual. The deadline
    // only catches a hung reader: a loaded two-core machine running the
    // sanitizer build may need many seconds for a flood.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runner.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(PipeHostTest, AHostProcessDrivesTheBridgeOverRealPipes) {
    int events[2], answers[2], record[2];
    ASSERT_EQ(::pipe2(events, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(record, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(events[1]);
        ::close(answers[0]);
        ::close(record[0]);
        HostProcess(events[0], answers[1], record[1]);
    }
    ::close(events[0]);
    ::close(answers[1]);
    ::close(record[1]);

    {
        PipeHost host(runner.engine(), answers[0], events[1]);
        runner.engine().SetHost(&host);
        MakeBridge();
        GameData::InitGameData();   // fresh install: asks the host

        ASSERT_TRUE(StepUntil([] { return GameData::getScoreOflevel(4) == 600; }));
        EXPECT_EQ(GameData::getStarOfLevel(1), 3);
        EXPECT_EQ(GameData::getStarOfLevel(2), 2);
        EXPECT_EQ(LevelConfig::unlock_level, 5);
        EXPECT_EQ(runner.prefs().GetString("levelScoreString"), List({900, 800, 700, 600}));
        // Every garbage line was logged and dropped.
        EXPECT_EQ(runner.log().Count("host pipe: malformed answer dropped"), 2);
        EXPECT_EQ(runner.log().Count("host pipe: answer for unknown object \"Player\" rejected"), 1);
        EXPECT_EQ(runner.log().Count("host pipe: method \"RequestGameData\" is not an answer of the bridge"), 1);
        EXPECT_EQ(runner.log().Count("bytes dropped"), 1);
        EXPECT_EQ(GameData::getStarOfLevel(5), 0);   // the "Player" answer never arrived

        // A new best score: saved to the host, submitted, and the leaderboard answers.
        GameData::saveLevelScore(5, 500);
        ASSERT_TRUE(StepUntil([] { return GameData::HIGHSCORE == 9000; }));
        EXPECT_EQ(GameData::SubmitHighScore, 9000);
        EXPECT_EQ(runner.prefs().GetInt("HIGHSCORES"), 9000);
        runner.engine().SetHost(nullptr);
    }
    ::close(events[1]);   // the host process sees the end and exits

    std::vector<std::string> seen;
    for (std::string line; (line = ReadLine(record[0])) != "\x04";) seen.push_back(line);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(answers[0]);
    ::close(record[0]);

    const std::string scores = List({900, 800, 700, 600, 500});
    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"({"event": "RequestGameData", "arg": "wyrn"})",
                        R"({"event": "SaveScoreString", "arg": ")" + scores + "\"}",
                        R"({"event": "SubmitScoreAuto\u0000", "arg": "3500"})",
                    }));
}

TEST_F(PipeHostTest, AHostThatGoesAwayIsLoggedAndTheGameGoesOn) {
    int events[2], answers[2];
    ASSERT_EQ(::pipe2(events, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    ::close(events[0]);    // nobody reads the events
    ::close(answers[1]);   // and nobody will answer
    {
        PipeHost host(runner.engine(), answers[0], events[1]);
        host.OnEvent("ShowAds", "wyrn");   // would raise SIGPIPE without the guard
        host.OnEvent("HideAds", "wyrn");
        ASSERT_TRUE(StepUntil([&] { return runner.log().Contains("closed its answer channel"); }));
        EXPECT_EQ(runner.log().Count("events can no longer be sent"), 1);
    }
    ::close(events[1]);
    ::close(answers[0]);
}

TEST_F(PipeHostTest, StopsPromptlyWhileTheHostIsSilent) {
    int events[2], answers[2];
    ASSERT_EQ(::pipe2(events, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    const auto start = std::chrono::steady_clock::now();
    { PipeHost host(runner.engine(), answers[0], events[1]); }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    for (int fd : {events[0], events[1], answers[0], answers[1]}) ::close(fd);
}

// A host that stops reading its events cannot stop the game: every event
// call returns at once, the oldest waiting events are dropped with a line
// that names them, and once the host reads again it gets whole lines, the
// newest last.
TEST_F(PipeHostTest, AHostThatNeverReadsCannotFreezeTheGame) {
    int events[2], answers[2];
    ASSERT_EQ(::pipe2(events, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    const std::string scores = List({900, 800, 700, 600, 500});
    std::atomic<bool> drain{false};
    std::string received;
    std::thread reader([&] {
        while (!drain) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        char buf[65536];
        for (ssize_t n; (n = ::read(events[0], buf, sizeof buf)) > 0;) received.append(buf, static_cast<size_t>(n));
    });
    {
        PipeHost host(runner.engine(), answers[0], events[1]);
        auto sending = std::async(std::launch::async, [&] {
            for (int i = 0; i < 2000; ++i) host.OnEvent(i % 2 ? "ShowAds" : "SaveScoreString", i % 2 ? "wyrn" : scores);
            host.OnEvent("HideAds", "last");
        });
        if (sending.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            drain = true;   // lets a blocked write go on
            sending.wait();
            ADD_FAILURE() << "sending events blocked on a host that does not read";
        }
        EXPECT_LE(host.QueuedEvents(), PipeHost::kMaxQueuedEvents);
        runner.Step();
        EXPECT_EQ(runner.log().Count("the host is not reading its events; dropping the oldest waiting ones, first "
                                     "\"SaveScoreString\""), 1);
        drain = true;
        ASSERT_TRUE(StepUntil([&] { return host.QueuedEvents() == 0 && runner.log().Contains("events dropped"); }));
        const auto& lines = runner.log().lines;
        const auto summary = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.find("events dropped") != std::string::npos; });
        ASSERT_NE(summary, lines.end());
        EXPECT_NE(summary->find("SaveScoreString"), std::string::npos) << *summary;
        EXPECT_NE(summary->find("ShowAds"), std::string::npos) << *summary;
        EXPECT_NE(summary->find("did not reach the host"), std::string::npos) << *summary;
    }
    ::close(events[1]);
    reader.join();
    ::close(events[0]);
    ::close(answers[0]);
    ::close(answers[1]);
    // Whole lines only, and the newest made it.
    std::vector<std::string> got;
    for (size_t start = 0, nl; (nl = received.find('\n', start)) != std::string::npos; start = nl + 1)
        got.push_back(received.substr(start, nl - start));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(received.back(), '\n');
    for (const std::string& line : got) {
        EXPECT_TRUE(line.starts_with("{\"event\": \"") && line.ends_with("\"}")) << line.substr(0, 80);
    }
    EXPECT_EQ(got.back(), R"({"event": "HideAds", "arg": "last"})");
    EXPECT_LT(got.size(), 2001u);
}

// A flood of answers: bad lines are logged a few at a time and then counted,
// and 20,000 distinct score answers arriving together cost a few merged
// deliveries, which keep the best of every one of them.
TEST_F(PipeHostTest, AFloodOfAnswersIsCountedAndMerged) {
    int events[2], answers[2];
    ASSERT_EQ(::pipe2(events, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    std::thread drain([&] {
        char buf[65536];
        while (::read(events[0], buf, sizeof buf) > 0) {
        }
    });
    {
        PipeHost host(runner.engine(), answers[0], events[1]);
        runner.engine().SetHost(&host);
        MakeBridge();
        GameData::InitGameData();
        std::thread flood([&] {
            std::string burst;
            for (int i = 0; i < 100000; ++i) burst += "garbage " + std::to_string(i) + "\n";
            for (int i = 0; i < 20000; ++i)
                burst += R"({"object": "AndroidManager", "method": "LoadScoreDataCallBack", "arg": ")" +
                         List({i % 100, 0, 0, i % 7 == 0 ? i : 0, 0, 0}) + "\"}\n";
            WriteAll(answers[1], burst);
            ::close(answers[1]);
        });
        ASSERT_TRUE(StepUntil([&] {
            return runner.log().Contains("closed its answer channel") && runner.engine().PendingHostAnswers() == 0;
        }));
        runner.Step();
        flood.join();
        EXPECT_EQ(GameData::getScoreOflevel(1), 99);
        EXPECT_EQ(GameData::getScoreOflevel(4), 19999 / 7 * 7);
        // At most three shown per burst; how many bursts the flood arrives in
        // depends on how the machine schedules the writer.
        const int summaries = runner.log().Count("more like it (malformed answer dropped)");
        EXPECT_GE(summaries, 1);
        EXPECT_LE(runner.log().Count("malformed answer dropped"), 4 * summaries + 3);
        EXPECT_LT(runner.log().Count("malformed answer dropped"), 400);
        // At most one merged score answer per frame, however fast the flood.
        const auto echoes = static_cast<uint64_t>(runner.log().Count("SaveScoreData=="));
        EXPECT_LE(echoes, runner.engine().FrameCount());
        EXPECT_LT(echoes, 20000u / 4);
        EXPECT_LT(runner.log().lines.size(), 8000u);
        runner.engine().SetHost(nullptr);
    }
    ::close(events[1]);
    drain.join();
    ::close(events[0]);
    ::close(answers[0]);
}

}  // namespace
