// A real window under a window manager (Xvfb and openbox, started here on a
// display of their own): the window reopens exactly where it was left, start
// after start, instead of creeping down by its title bar each time.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/app/GameRun.h"

namespace gamerun {
namespace {

class WindowPlace : public ProgramTest {
protected:
    void TearDown() override {
        for (pid_t pid : {wm_, server_}) {
            if (pid <= 0) continue;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        ProgramTest::TearDown();
    }
    static pid_t Launch(const std::vector<std::string>& argv, const std::string& display = "") {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        return pid;
    }
    // Starts Xvfb on a free display and openbox on it; false when either is missing.
    bool StartDesktop() {
        if (std::system("command -v Xvfb >/dev/null && command -v openbox >/dev/null") != 0) return false;
        for (int n = 150 + ::getpid() % 300; n < 1000; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            display_ = ":" + std::to_string(n);
            server_ = Launch({"Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
            for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return false;
            wm_ = Launch({"openbox"}, display_);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));   // the manager takes the screen
            return true;
        }
        return false;
    }
    std::string display_;
    pid_t server_ = -1, wm_ = -1;
};

TEST_F(WindowPlace, TheWindowReopensWhereItWasLeftUnderAWindowManager) {
    if (kSanitized) GTEST_SKIP() << "the plain build checks the window";
    if (!StartDesktop()) GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    const std::string env = "DISPLAY=" + display_ + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy";
    std::vector<std::pair<std::string, std::string>> places;
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        const ProgramRun run = Start("--quit-after 1.2 --silent", "prefs", env);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        places.push_back({Pref("desktopWindowX"), Pref("desktopWindowY")});
        ASSERT_NE(places.back().second, "") << run.log;
    }
    // The first start centres the window; each later one keeps that place.
    for (size_t i = 1; i < places.size(); ++i) {
        EXPECT_EQ(places[i].first, places[0].first) << "start " << i;
        EXPECT_EQ(places[i].second, places[0].second) << "start " << i;
    }
}

// A second copy started from a desktop menu has no terminal to say why it
// leaves: it says so in a message box, and leaves once that is answered.
TEST_F(WindowPlace, ASecondCopyWithoutATerminalSaysWhyInAMessageBox) {
    if (kSanitized) GTEST_SKIP() << "the plain build checks the window";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    if (!StartDesktop()) GTEST_SKIP() << "needs Xvfb and openbox (scripts/install-deps.sh)";
    const std::string prefs = (dir / "prefs").string();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const pid_t first = Launch({program, "--quit-after", "30", "--silent", "--prefs", prefs}, display_);
    for (int i = 0; i < 100 && !fs::exists(dir / "prefs" / "broadside.lock"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Its stderr is no terminal (/dev/null), as under a desktop menu.
    const pid_t second = Launch({program, "--quit-after", "5", "--silent", "--prefs", prefs}, display_);
    auto ended = [](pid_t pid, int& code) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != pid) return false;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return true;
    };
    int code = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const bool waited = !ended(second, code);
    EXPECT_TRUE(waited) << "the second copy left without waiting for the player (exit " << code << ")";
    if (waited) {
        const std::string key = "DISPLAY=" + display_ + " xdotool key Return";
        bool gone = false;
        for (int i = 0; i < 20 && !gone; ++i) {
            (void)std::system(key.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            gone = ended(second, code);
        }
        EXPECT_TRUE(gone) << "the message box was not answered";
        if (!gone) {
            ::kill(second, SIGKILL);
            ::waitpid(second, nullptr, 0);
        }
    }
    EXPECT_EQ(code, 1);
    ::kill(first, SIGTERM);
    ::waitpid(first, nullptr, 0);
    ::unsetenv("SDL_AUDIODRIVER");
    std::ifstream log(dir / "prefs" / "broadside.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().find("another Broadside"), std::string::npos) << "the second copy wrote into the first one's log";
}

}  // namespace
}  // namespace gamerun
