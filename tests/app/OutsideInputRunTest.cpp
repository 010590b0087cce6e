// Program runs against hostile or broken surroundings: event scripts that
// are not files or hold numbers out of range, outputs on a full disk or a
// FIFO, an odd lock in the data folder, screen sizes past the cap. Each is
// refused or survived with a clear line, never a hang, a crash or a
// success claimed for a cut file.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/app/GameRun.h"

namespace gamerun {
namespace {

class OutsideInput : public ProgramTest {
protected:
    ProgramRun WithEvents(const std::string& events) {
        const fs::path file = dir / ("events-" + std::to_string(++runs_) + ".txt");
        std::ofstream(file) << events;
        return Start("--offscreen --at 1 --events '" + file.string() + "'");
    }
    int runs_ = 0;
};

// Every field of an event line follows one rule: the whole word a number in
// its range (frames 0 ... 100000000, a stick's X and Y -1 ... 1), and nothing
// after the event.
TEST_F(OutsideInput, EventLinesOutsideTheirRangesAreRefusedWithTheirLine) {
    const char* bad[] = {
        "1 stick nan,nan\n", "1 stick 0,inf\n", "1 stick 1.5,0\n", "1 stick 0.5\n",
        "-5 key Return\n", "18446744073709551616 key Return\n", "9223372036854775808 key Return\n",
        "100000001 key Return\n", "1e3 key Return\n", "1 key Return Return\n", "1 focus lost now\n",
    };
    for (const char* events : bad) {
        SCOPED_TRACE(events);
        const ProgramRun run = WithEvents(events);
        EXPECT_EQ(run.exitCode, 2) << run.terminal;
        EXPECT_NE(run.terminal.find("line 1: not an event"), std::string::npos) << run.terminal;
    }
    const ProgramRun good = WithEvents("# fine\n5 stick -1,0.25\n100000000 key Return\n\n");
    EXPECT_EQ(good.exitCode, 0) << good.log;
}

// /dev/zero and a FIFO with no writer neither flood nor stall the start.
TEST_F(OutsideInput, AnEventScriptThatIsNotARegularFileIsRefusedAtOnce) {
    const fs::path fifo = dir / "events.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo.string(), dir.string()}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        const ProgramRun run = Start("--offscreen --at 1 --events '" + path + "'", "prefs", "timeout 60");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(run.exitCode, 2) << run.terminal;
        EXPECT_NE(run.terminal.find("not a regular file"), std::string::npos) << run.terminal;
    }
}

// A full disk (/dev/full) fails --screenshot and --shot with exit 1, and
// nothing claims the picture was written.
TEST_F(OutsideInput, APictureThatCannotBeWrittenFailsTheRun) {
    const ProgramRun shot = Start("--offscreen --at 0.2 --screenshot /dev/full");
    EXPECT_EQ(shot.exitCode, 1) << shot.log;
    EXPECT_TRUE(shot.Has("screenshot: cannot write /dev/full: No space left on device")) << shot.log;
    EXPECT_FALSE(shot.Has("screenshot: /dev/full")) << shot.log;

    const ProgramRun shots = Start("--offscreen --at 0.3 --shot 0.1:/dev/full --shot 0.2:'" + Shot("fine") + "'");
    EXPECT_EQ(shots.exitCode, 1) << shots.log;
    EXPECT_TRUE(shots.Has("screenshot: cannot write /dev/full")) << shots.log;
    EXPECT_TRUE(fs::exists(Shot("fine"))) << "the next shot is still taken";

    // /dev/null takes any picture (the exact replays write there).
    const ProgramRun null = Start("--offscreen --at 0.2 --screenshot /dev/null");
    EXPECT_EQ(null.exitCode, 0) << null.log;
}

// Outputs on a FIFO would wait for a reader at the run's end: refused at the start.
TEST_F(OutsideInput, OutputsOnAFifoAreRefusedAtTheStart) {
    const fs::path fifo = dir / "out.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* option;
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"--screenshot", "--offscreen --at 0.2 --screenshot '" + fifo.string() + "'", "--screenshot: cannot write"},
        {"--record", "--offscreen --at 0.2 --record '" + fifo.string() + "'", "--record: cannot write"},
        {"--shot", "--offscreen --at 0.2 --shot 0.1:'" + fifo.string() + "'", "--shot: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const ProgramRun run = Start(c.args, "prefs", "timeout 60");
        EXPECT_EQ(run.exitCode, 2) << run.terminal;
        EXPECT_NE(run.terminal.find(c.says), std::string::npos) << run.terminal;
        EXPECT_NE(run.terminal.find("is a FIFO"), std::string::npos) << run.terminal;
    }
}

// The lock file is something no lock can be taken on: the copy refuses to
// play rather than risk a second copy on the same progress.
TEST_F(OutsideInput, AnOddLockFileRefusesTheStart) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& lock)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, "cannot open"},
        {"a FIFO", [](const fs::path& lock) { ::mkfifo(lock.c_str(), 0600); }, "is not a regular file"},
        {"a symbolic link", [](const fs::path& lock) { fs::create_symlink(lock.string() + ".elsewhere", lock); },
         "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefs = std::string("prefs-") + std::to_string(++runs_);
        fs::create_directories(dir / prefs);
        c.make(dir / prefs / "broadside.lock");
        const ProgramRun run = Start("--offscreen --at 0.2", prefs, "timeout 60");
        EXPECT_EQ(run.exitCode, 1) << run.terminal;
        EXPECT_NE(run.terminal.find(c.says), std::string::npos) << run.terminal;
        EXPECT_NE(run.terminal.find("cannot make sure no other Broadside uses the data folder"), std::string::npos)
            << run.terminal;
        EXPECT_FALSE(fs::exists(dir / prefs / "prefs.txt")) << "nothing was written";
    }
    // Another user's lock file (root can make one for the test).
    if (::geteuid() == 0) {
        fs::create_directories(dir / "prefs-other");
        const fs::path lock = dir / "prefs-other" / "broadside.lock";
        std::ofstream(lock) << "1\n";
        ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
        const ProgramRun run = Start("--offscreen --at 0.2", "prefs-other", "timeout 60");
        EXPECT_EQ(run.exitCode, 1) << run.terminal;
        EXPECT_NE(run.terminal.find("belongs to another user"), std::string::npos) << run.terminal;
    }
}

// In a folder nothing can be written to, a copy cannot harm another one's
// progress: it plays on with its progress in memory only.
TEST_F(OutsideInput, AReadOnlyDataFolderPlaysOnInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directories(dir / "prefs");
    fs::permissions(dir / "prefs", fs::perms::owner_read | fs::perms::owner_exec);
    const ProgramRun run = Start("--offscreen --at 0.5", "prefs", "timeout 60");
    fs::permissions(dir / "prefs", fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 0) << run.terminal;
    EXPECT_NE(run.terminal.find("the data folder is read-only"), std::string::npos) << run.terminal;
}

// With DISPLAY naming a server that is not there, X11 is tried and nothing
// else: the terminal shows the game's one line, no library's error first.
TEST_F(OutsideInput, ADisplayThatIsNotThereGivesOneLine) {
    // (libdbus keeps a buffer when SDL's X11 start fails: not ours to free.)
    const ProgramRun run = Start("--quit-after 1", "prefs",
                                 "env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:1999 "
                                 "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(run.exitCode, 2) << run.terminal;
    EXPECT_EQ(run.terminal.rfind("broadside: no display: set DISPLAY or use --offscreen", 0), 0u) << run.terminal;
    EXPECT_EQ(std::count(run.terminal.begin(), run.terminal.end(), '\n'), 1) << run.terminal;
}

// The command lines of the tools: a bad word is named with the program's
// name in front and exit status 2; -h is --help everywhere.
TEST_F(OutsideInput, ToolsNameWhatIsWrongWithTheirCommandLine) {
    const fs::path build = fs::path(program).parent_path().parent_path();
    const std::string mapview = (build / "tools" / "mapview" / "broadside-mapview").string();
    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"--bogus", "broadside-mapview: unknown option '--bogus'"},
        {"--preview", "broadside-mapview: option '--preview' needs a value"},
        {"--preview no_such_map --out x.png", "broadside-mapview: no map named 'no_such_map'"},
        {"--preview crossbones", "broadside-mapview: --out FILE.png is missing"},
        {"--check crossbones extra", "broadside-mapview: unexpected word 'extra'"},
        {"--dump-map crossbones --check", "broadside-mapview: more than one command given"},
        {"--preview-levels 9 --out x.png", "broadside-mapview: page 9 does not exist"},
        {"", "broadside-mapview: no command given"},
    };
    const std::string err = (dir / "err.txt").string();
    auto read = [&] {
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const int status = std::system(("cd '" + dir.string() + "' && '" + mapview + "' " + c.args + " >/dev/null 2>'" + err + "'").c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
        EXPECT_EQ(read().rfind(c.says, 0), 0u) << read();
    }
    for (const std::string& tool : {mapview, program}) {
        SCOPED_TRACE(tool);
        const int status = std::system(("'" + tool + "' -h >'" + err + "' 2>&1").c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << read();
        EXPECT_NE(read().find("usage:"), std::string::npos) << read();
    }
}

// The man page is made from the option table: every option --help lists is
// in it. The desktop entry promises nothing the program does not do.
TEST_F(OutsideInput, TheManPageListsEveryOption) {
    const fs::path build = fs::path(program).parent_path().parent_path();
    auto read = [](const fs::path& file) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    const std::string help = (dir / "help.txt").string();
    ASSERT_EQ(std::system(("'" + program + "' --help >'" + help + "'").c_str()), 0);
    const std::string page = read(build / "app" / "broadside.6");
    ASSERT_FALSE(page.empty()) << "no man page made at " << build / "app" / "broadside.6";
    EXPECT_EQ(page.find("@OPTIONS@"), std::string::npos);
    std::istringstream lines(read(help));
    std::string line;
    int options = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first.rfind("--", 0) != 0) continue;
        ++options;
        std::string roff;
        for (char c : first) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(roff), std::string::npos) << first << " is not in the man page";
    }
    EXPECT_GT(options, 20);
    const std::string entry = read(fs::path(__FILE__).parent_path().parent_path().parent_path() / "app" / "install" /
                                   "broadside.desktop");
    ASSERT_NE(entry.find("[Desktop Entry]"), std::string::npos);
    EXPECT_EQ(entry.find("StartupNotify=true"), std::string::npos);
}

// --size and --resize share one cap.
TEST_F(OutsideInput, ResizeAndSizeShareOneCap) {
    for (const char* args : {"--size 16384x16384", "--resize 0.1:16384x16384", "--resize 0.1:8192x8192",
                             "--size 8192x8192"}) {
        SCOPED_TRACE(args);
        const ProgramRun run = Start(std::string("--offscreen --at 0.2 ") + args);
        EXPECT_EQ(run.exitCode, 2) << run.terminal;
        EXPECT_NE(run.terminal.find("at most 7680x4320 pixels in all"), std::string::npos) << run.terminal;
    }
    const ProgramRun ok = Start("--offscreen --at 0.2 --resize 0.1:7680x4320");
    EXPECT_EQ(ok.exitCode, 0) << ok.log;
}

// --frame-stats ends with the level ticks' cadence as well as the frame times.
TEST_F(OutsideInput, FrameStatsTellTheShareOfTicksNotTwoFramesApart) {
    const ProgramRun run = Start("--offscreen --level 1-1 --at 3 --frame-stats");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(run.Has("boot: frame times over")) << run.log;
    const long intervals = run.NumberAfter("boot: level ticks: ");
    EXPECT_GT(intervals, 60) << run.log;
    EXPECT_TRUE(run.Has("% of them not two frames apart")) << run.log;
}

}  // namespace
}  // namespace gamerun

namespace gamerun {
namespace {

// Folders of test processes that are gone are swept away at the next start;
// those of a process still running stay.
TEST(TestFolders, StaleRunFoldersOfEndedProcessesAreSwept) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);   // a process id nobody has now
    const fs::path tmp = fs::temp_directory_path();
    const fs::path stale = tmp / ("broadside-run-" + std::to_string(child) + "-SomeTest");
    const fs::path live = tmp / ("broadside-run-" + std::to_string(::getpid()) + "-StillRunning");
    fs::create_directories(stale / "prefs");
    std::ofstream(stale / "prefs" / "prefs.txt") << "x";
    fs::create_directories(live);
    SweepStaleRunFolders(tmp);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    fs::remove_all(live);
}

}  // namespace
}  // namespace gamerun
