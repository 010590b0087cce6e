// Program runs against a hostile outside: a second copy of the game on the
// same data folder, and a host on the other end of the pipe that floods the
// game with answers and never reads the game's events.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/app/GameRun.h"

namespace {

using gamerun::ProgramTest;
namespace fs = gamerun::fs;
using Clock = std::chrono::steady_clock;

class HardeningRun : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        oldPipe_ = ::signal(SIGPIPE, SIG_IGN);   // the flood writer may outlive its reader
    }
    void TearDown() override {
        for (pid_t pid : children_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::signal(SIGPIPE, oldPipe_);
        ProgramTest::TearDown();
    }
    // Starts the program in the background with its stderr in `errName`;
    // `answerFd` and `eventFd` (when given) become its descriptors 3 and 4.
    pid_t Spawn(const std::string& args, const std::string& errName, int answerFd = -1, int eventFd = -1) {
        const std::string cmd = "exec '" + program + "' " + args + " 2>'" + (dir / errName).string() + "' >/dev/null";
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (answerFd >= 0) {
                // Out of the way first, so neither lands on the other's number.
                const int a = ::fcntl(answerFd, F_DUPFD, 10), e = ::fcntl(eventFd, F_DUPFD, 10);
                ::dup2(a, 3);   // dup2 clears close-on-exec
                ::dup2(e, 4);
            }
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid > 0) children_.push_back(pid);
        return pid;
    }
    // Waits for the child's end for at most `limit`; -1 when it did not end (it is killed).
    int WaitFor(pid_t pid, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                children_.erase(std::find(children_.begin(), children_.end(), pid));
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool WaitForText(const std::string& name, const std::string& text, std::chrono::seconds limit) const {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (Read(name).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    std::vector<pid_t> children_;
    void (*oldPipe_)(int) = SIG_DFL;
};

// A second copy on a data folder in use says so and leaves, before it has
// touched the first one's preferences or log; once the first copy is gone,
// however it went, the folder is free again.
TEST_F(HardeningRun, ASecondCopyOnTheSameDataFolderSaysSoAndLeaves) {
    const std::string prefs = (dir / "prefs").string();
    const pid_t first = Spawn("--offscreen --at 3600 --prefs '" + prefs + "'", "first.txt");
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForText("prefs/broadside.log", "boot: main menu shown", std::chrono::seconds(60)))
        << Read("prefs/broadside.log");
    const std::string prefsBefore = Read("prefs/prefs.txt");

    const auto second = Start("--offscreen --at 1");
    EXPECT_EQ(second.exitCode, 1) << second.log;
    EXPECT_TRUE(second.Has("desktop: another Broadside (process " + std::to_string(first) +
                           ") is using this data folder (" + prefs + "); this copy exits"))
        << second.log;
    EXPECT_FALSE(second.Has("desktop: offscreen")) << second.log;
    EXPECT_EQ(Read("prefs/prefs.txt"), prefsBefore);
    EXPECT_FALSE(fs::exists(dir / "prefs" / "broadside.log.old")) << "the second copy rotated the first one's log";

    ::kill(first, SIGKILL);   // no clean exit: the lock still goes with the process
    EXPECT_EQ(WaitFor(first, std::chrono::seconds(10)), 128 + SIGKILL);
    const auto third = Start("--offscreen --at 0.5");
    EXPECT_EQ(third.exitCode, 0) << third.log;
    EXPECT_FALSE(third.Has("another Broadside")) << third.log;
}

// The host floods the game with answers (bad lines and thousands of distinct
// score lists, each of which the game echoes back) and never reads a single
// event. The game runs to its end on time, says what it dropped, and the
// progress the answers carried is kept.
TEST_F(HardeningRun, AHostThatFloodsAndNeverReadsCannotStopTheGame) {
    int answers[2], events[2];
    ASSERT_EQ(::pipe2(answers, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(events, O_CLOEXEC), 0);
    // The smallest pipe the system allows: a few echoes fill it, however the
    // machine happens to schedule the flood against the game.
    ::fcntl(events[1], F_SETPIPE_SZ, 4096);
    const pid_t game = Spawn("--offscreen --at 60 --host-pipe 3,4 --prefs '" + (dir / "prefs").string() + "'",
                             "game.txt", answers[0], events[1]);
    ASSERT_GT(game, 0);
    ::close(answers[0]);
    ::close(events[1]);

    std::atomic<bool> stop{false};
    std::thread flood([&] {
        auto send = [&](const std::string& text) {
            for (size_t done = 0; done < text.size() && !stop;) {
                const ssize_t n = ::write(answers[1], text.data() + done, text.size() - done);
                if (n <= 0) return false;
                done += static_cast<size_t>(n);
            }
            return !stop;
        };
        // Until the game ends: every burst is at least one echo of ~500
        // bytes, so the 64 KB pipe nobody reads is soon full.
        for (int round = 0; !stop; ++round) {
            std::string burst;
            for (int i = 0; i < 200; ++i) burst += "not an answer " + std::to_string(i) + "\n";
            for (int i = 0; i < 100; ++i) {
                const int score = round * 100 + i;
                // Six entries: the game's own list is longer, so it echoes every one it takes.
                burst += R"({"object": "AndroidManager", "method": "LoadScoreDataCallBack", "arg": ")" +
                         std::to_string(score) + "|0|0|0|0|" + std::to_string(score % 13) + "\"}\n";
            }
            if (!send(burst)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const int code = WaitFor(game, std::chrono::seconds(gamerun::kSanitized ? 300 : 120));
    stop = true;
    ::close(answers[1]);
    flood.join();
    ::close(events[0]);

    const std::string log = Read("game.txt");
    ASSERT_EQ(code, 0) << "the game did not finish (a blocked write?)\n" << log.substr(0, 4000);
    // What the host never took is named: dropped while the game ran (when more
    // than the queue holds were waiting) or left in the queue at the end.
    EXPECT_TRUE(log.find("host pipe: the host is not reading its events; dropping the oldest waiting ones") !=
                    std::string::npos ||
                log.find("(the host had not taken them when the game closed the channel): SaveScoreString") !=
                    std::string::npos)
        << log.substr(0, 4000);
    EXPECT_NE(log.find("events dropped"), std::string::npos);
    EXPECT_NE(log.find("did not reach the host"), std::string::npos);
    EXPECT_NE(log.find("more like it (malformed answer dropped)"), std::string::npos);
    // A few lines per burst of bad lines, not one per line.
    size_t malformed = 0;
    for (size_t at = 0; (at = log.find("malformed answer dropped (", at)) != std::string::npos; ++at) ++malformed;
    EXPECT_LT(malformed, 200u);
    // The best level-1 score the host sent that the game took is stored.
    EXPECT_GT(std::atol(Pref("levelScoreString").c_str()), 0) << Pref("levelScoreString");
}

}  // namespace
