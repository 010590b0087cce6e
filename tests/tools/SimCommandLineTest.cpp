// broadside-sim as a program: its arguments, its files, and a recorded run
// replayed by a second process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/Json.h"
#include "play/Options.h"
#include "play/SimFiles.h"
#include "foundation/TouchLog.h"

namespace {

namespace fs = std::filesystem;

// The two output streams are kept apart so that a test can demand text on one and silence on the
// other.
struct Result {
    int code = -1;
    std::string out, err;
};

// Nothing is special to the shell between single quotes except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string
// rather than an error, so callers notice it only through their own checks.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The build directory: BROADSIDE_BIN, else the one that holds the assets, else
// the one above this test program's folder.
fs::path BuildDir() {
    if (const char* bin = std::getenv("BROADSIDE_BIN")) return bin;
    if (const char* assets = std::getenv("BROADSIDE_ASSETS")) return fs::path(assets).parent_path();
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : self.parent_path().parent_path();
}

// SetUp finds the program and makes a private directory, File puts input files there, Run starts
// the program with its output sent there, and TearDown deletes it all.
class SimProgram : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = BuildDir() / "tools/sim/broadside-sim";
        // The skip returns from SetUp at once, so the test body does not run and dir_ stays empty,
        // which TearDown has to allow for.
        if (!fs::exists(exe_)) GTEST_SKIP() << exe_ << " is not built";
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("broadside-sim-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // An empty dir_ means SetUp skipped before making anything. The error_code form reports a
        // failed removal there instead of throwing out of TearDown.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    fs::path File(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the program started next sees the whole text.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Each call overwrites the same stdout and stderr files. Their text is copied into the Result,
    // so the result of an earlier run stays valid after a later one.
    Result Run(const std::vector<std::string>& args) {
        std::string cmd = Quote(exe_.string());
        for (const auto& a : args) {
            cmd += ' ';
            cmd += Quote(a);
        }
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        // The redirections are added outside the quoted arguments, because the shell must act on
        // them while the arguments reach the program unchanged.
        cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
        // system returns a wait status, not an exit code, so it has to be unpacked below. If the
        // shell cannot find or run the program, the code is 127 or 126, not -1.
        const int status = std::system(cmd.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }

    fs::path exe_, dir_;
};

TEST_F(SimProgram, BadArgumentsAndFilesExitWithTwoAndOneLine) {
    // Frame 5 follows frame 10, so the fault belongs to the second line, and the error is expected
    // to say touches.txt:2.
    const fs::path touches = File("touches.txt", "10 down 100 200\n5 up 100 200\n");
    const fs::path badKind = File("kind.txt", "10 tap 100 200\n");
    const fs::path setup = File("setup.txt", "chain 0 1 300 2\n");
    const fs::path colour = File("colour.txt", "cannon 0 9\n");
    // The balls of a chain are listed from the front, which has the highest waypoint, so 100
    // followed by 200 is refused.
    const fs::path order = File("order.txt", "chain 0 1 100 1 200\n");
    struct Case {
        std::vector<std::string> args;
        const char* fragment;   // the error must name the problem
    };
    // Each row holds a full argument list and a piece of the expected error. Apart from the
    // missing or unknown level and option rows, a valid --level 1-1 comes first, so that the fault
    // under test is the one reported.
    const std::vector<Case> cases = {
        {{}, "missing --level"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "99-1"}, "no level named '99-1'"},
        {{"--level", "1-1", "--fps", "0"}, "--fps"},
        {{"--level", "1-1", "--fps", "sixty"}, "--fps"},
        {{"--level", "1-1", "--seconds", "-3"}, "--seconds"},
        {{"--level", "1-1", "--seed", "x"}, "--seed"},
        {{"--level", "1-1", "--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--level", "1-1", "--level", "1-2"}, "given twice"},
        {{"--level", "1-1", "--bot", "--input", touches.string()}, "cannot be combined"},
        {{"--level", "1-1", "--input", (dir_ / "absent.txt").string()}, "cannot read"},
        {{"--level", "1-1", "--input", dir_.string()}, "is a directory"},
        {{"--level", "1-1", "--input", touches.string()}, "touches.txt:2: frame 5 comes before frame 10"},
        {{"--level", "1-1", "--input", badKind.string()}, "kind.txt:1: touch 'tap'"},
        {{"--level", "1-1", "--setup", setup.string()}, "setup.txt:1:"},
        {{"--level", "1-1", "--setup", colour.string()}, "colour '9'"},
        {{"--level", "1-1", "--setup", order.string()}, "front first"},
        {{"--level", "1-1", "--record", (dir_ / "no/such/dir/r.txt").string()}, "--record: cannot write"},
        {{"--preview", "crossbones"}, "unknown option '--preview'"},  // map previews are broadside-mapview's
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, 2) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << shown << "\nstderr: " << r.err;
        // This must come before the newline check: with empty text size() - 1 wraps to the largest
        // value, which is also what find returns when it finds nothing, and the comparison would
        // pass.
        ASSERT_FALSE(r.err.empty()) << shown;
        // The first newline has to be the last character. For "bad\n" both sides are 3, while a
        // second line would put the first newline earlier.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line only: " << r.err;
        EXPECT_TRUE(r.out.empty()) << shown << "\nstdout: " << r.out;
    }
}

TEST_F(SimProgram, AlwaysEndsWithOneResultLine) {
    const Result r = Run({"--level", "2-3", "--seed", "4", "--seconds", "5"});
    ASSERT_EQ(r.code, 0) << r.err;
    sim::JsonValue v;
    std::string error;
    // Without --trace the whole of stdout is parsed as one JSON value, so an extra object before
    // or after the result would make this fail.
    ASSERT_TRUE(sim::JsonReader::Parse(r.out, v, &error)) << error << "\n" << r.out;
    // The run is cut off after five seconds, before the level is decided, so the outcome is
    // neither a win nor a loss.
    EXPECT_EQ(v["outcome"].text, "running");
    EXPECT_EQ(v["level"].text, "2-3");
    EXPECT_EQ(v["levelId"].number, 6);
    EXPECT_EQ(v["seconds"].number, 5);
    EXPECT_GT(v["ticks"].number, 100);
    for (const char* key : {"combosStat", "maxCombosStat", "maxChainStat", "coinsHitStat", "shots"})
        EXPECT_TRUE(v["stats"].has(key)) << key;
}

TEST_F(SimProgram, TraceHasOneObjectPerTickBeforeTheResult) {
    const Result r = Run({"--level", "1-1", "--seconds", "4", "--fps", "30", "--trace"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<sim::JsonValue> all;
    while (std::getline(lines, line)) {
        sim::JsonValue v;
        std::string error;
        ASSERT_TRUE(sim::JsonReader::Parse(line, v, &error)) << error << "\n" << line;
        all.push_back(std::move(v));
    }
    // Two ticks and the result are the least that the indexing below needs, since it reads
    // all.size() - 2.
    ASSERT_GE(all.size(), 3u);
    const sim::JsonValue& last = all.back();
    // The last line is the result and not a tick, so 101 lines must report 100 ticks.
    EXPECT_EQ(static_cast<double>(all.size() - 1), last["ticks"].number);
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        // Ticks are numbered from 1 while the vector counts from 0, so all[0] must hold tick 1. A
        // skipped or repeated tick shows up here.
        EXPECT_EQ(all[i]["tick"].number, static_cast<double>(i + 1));
        for (const char* key : {"levelPoints", "chainBonus", "reachedScoreStop", "loseLevel", "youWin",
                                "allIntrosDone", "chains", "cannons", "coin"})
            ASSERT_TRUE(all[i].has(key)) << key << " in " << i;
    }
    // This is the last tick, just before the result line. The chain and the cannon are looked at
    // here because the run has had its full four seconds to bring them in.
    const sim::JsonValue& t = all[all.size() - 2];
    ASSERT_GE(t["chains"].size(), 1u);
    for (const char* key : {"balls", "combo", "snapBalls", "pushBalls"}) EXPECT_TRUE(t["chains"][0].has(key)) << key;
    ASSERT_GE(t["cannons"].size(), 1u);
    for (const char* key : {"color", "Out", "rotation", "shot"}) EXPECT_TRUE(t["cannons"][0].has(key)) << key;
}

TEST_F(SimProgram, RecordedBotRunReplaysToTheSameResult) {
    const fs::path record = dir_ / "run.txt";
    // No --seconds is given, so the bot plays under the program's own limit, and the outcome check
    // further down shows that the game was really decided.
    const Result bot = Run({"--level", "1-1", "--seed", "9", "--bot", "--record", record.string()});
    ASSERT_EQ(bot.code, 0) << bot.err;
    std::vector<touchlog::TouchEvent> touches;
    std::string error;
    // The log is parsed here as well, because a broken or nearly empty recording would make the
    // comparison of the two runs say little.
    ASSERT_TRUE(touchlog::ParseTouchLog(Slurp(record), record.string(), touches, error)) << error;
    ASSERT_GT(touches.size(), 10u);

    // The level and the seed must be repeated by hand. The replay takes only the touches from the
    // file, in place of --bot.
    const Result replay = Run({"--level", "1-1", "--seed", "9", "--input", record.string()});
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(bot.out, replay.out);
    sim::JsonValue v;
    ASSERT_TRUE(sim::JsonReader::Parse(replay.out, v, &error)) << error;
    EXPECT_NE(v["outcome"].text, "running");

    // Another seed with the same touches is another game.
    const Result other = Run({"--level", "1-1", "--seed", "10", "--input", record.string()});
    ASSERT_EQ(other.code, 0) << other.err;
    EXPECT_NE(bot.out, other.out);
}

TEST(SimFiles, SetupReadsEveryKindOfLine) {
    const char* text =
        "# a staged situation\n"
        "chain 1 2 400 2 364.5   3 300  # front first\n"
        "power 1 2 BoomBall\n"
        "cannon 0 4 5 6\n"
        "set stopScore 120\n";
    sim::Setup s;
    std::string error;
    ASSERT_TRUE(sim::ParseSetup(text, "s", s, error)) << error;
    ASSERT_EQ(s.chains.size(), 1u);
    EXPECT_EQ(s.chains[0].index, 1);
    // After the chain index the numbers come in pairs of colour and waypoint. Extra blanks between
    // the pairs and the comment at the end of the line are dropped.
    EXPECT_EQ(s.chains[0].balls, (std::vector<std::pair<int, float>>{{2, 400.f}, {2, 364.5f}, {3, 300.f}}));
    ASSERT_EQ(s.powers.size(), 1u);
    EXPECT_EQ(s.powers[0].kind, "BoomBall");
    // The first number of a power line picks the chain and the second the ball, so "power 1 2"
    // means ball 2 of chain 1.
    EXPECT_EQ(s.powers[0].ball, 2);
    ASSERT_EQ(s.cannons.size(), 1u);
    EXPECT_EQ(s.cannons[0].colours, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(s.fields.size(), 1u);
    EXPECT_EQ(s.fields[0].value, 120);

    // In order: a power for a chain that was not staged, a ball beyond the end of its chain, an
    // unknown field, a chain staged twice, colour 8, a cannon without colours, and an unknown
    // word.
    const char* bad[] = {"power 0 0 BoomBall\n", "chain 0 1 100\npower 0 3 BoomBall\n", "set lives 3\n",
                         "chain 0 1 100\nchain 0 2 50\n", "chain 0 8 100\n", "cannon 0\n", "fly 1 2\n"};
    for (const char* b : bad) EXPECT_FALSE(sim::ParseSetup(b, "s", s, error)) << b;
}

TEST(SimOptions, ReadsEveryRunOption) {
    sim::Options o;
    std::string error;
    // The seed is written as --seed=77 and the other values as separate arguments, so both
    // spellings are covered in one call.
    ASSERT_TRUE(sim::ParseOptions({"--level", "4-2", "--seed=77", "--fps", "30", "--seconds", "12.5", "--bot",
                                   "--record", "r.txt", "--setup", "s.txt", "--trace"},
                                  o, error))
        << error;
    EXPECT_EQ(o.level, "4-2");
    EXPECT_EQ(o.seed, 77u);
    EXPECT_EQ(o.fps, 30);
    // 12.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(o.seconds, 12.5);
    EXPECT_TRUE(o.bot);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.recordPath, "r.txt");
    EXPECT_EQ(o.setupPath, "s.txt");
}

// Every number goes through the one number test with its stated range: no
// blanks, no hex, no frame rate that cannot load a level.
TEST(SimOptions, NumbersAreWholeDecimalAndInRange) {
    struct Case {
        const char* option;
        const char* value;
        bool ok;
    };
    // 5e-324 is the smallest positive double, so a plain test for "above zero" would let it in.
    // 1e400 overflows a double, and 18446744073709551615 is the largest 64-bit unsigned value. For
    // --fps, 1 and 1000 are accepted and 0.001 and 1001 are not, which pins both ends of the
    // range.
    const Case cases[] = {
        {"--fps", "5e-324", false}, {"--fps", "1e-300", false}, {"--fps", "0.001", false}, {"--fps", " 60", false},
        {"--fps", "0x10", false},   {"--fps", "inf", false},    {"--fps", "nan", false},   {"--fps", "1001", false},
        {"--fps", "1", true},       {"--fps", "1000", true},    {"--fps", "59.94", true},  {"--seconds", " 5", false},
        {"--seconds", "1e400", false}, {"--seconds", "0x1p3", false}, {"--seconds", "2.5", true},
        {"--seed", " 7", false},    {"--seed", "0x10", false},  {"--seed", "-1", false},   {"--seed", "+7", false},
        {"--seed", "18446744073709551615", true},
    };
    for (const Case& c : cases) {
        sim::Options o;
        std::string error;
        const bool ok = sim::ParseOptions({"--level", "1-1", c.option, c.value}, o, error);
        EXPECT_EQ(ok, c.ok) << c.option << " '" << c.value << "': " << error;
        if (!ok) {
            // The message has to name the option, since a command line can carry several numbers.
            EXPECT_NE(error.find(c.option), std::string::npos) << error;
        }
    }
}

}  // namespace
