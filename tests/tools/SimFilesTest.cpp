// The simulator's input files from outside: setup values held to the ranges
// the game can play with, and files read only when they are regular files of
// a sane size.
#include "tools/sim/SimFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace fs = std::filesystem;

namespace {

TEST(SimSetup, SetValuesOutsideTheirRangeAreRefusedWithTheRange) {
    struct Case {
        const char* text;
        const char* says;   // "" = accepted
    };
    // Speeds and stopScore may have a fraction, while the counting fields must be whole: 2500.5
    // passes for stopScore, but 1.5 fails for levelPoints. Zero is tried on its own because some
    // fields accept it and repeatOdds does not.
    const Case cases[] = {
        {"set levelMaxSpeed 1e30", "value '1e30' of levelMaxSpeed is not a number from 0 to 50"},
        {"set levelMaxSpeed 0", ""},
        {"set levelMinSpeed -1", "is not a number from 0 to 50"},
        {"set stopScore 2147483647", "is not a number from 0 to 9999999"},
        {"set stopScore 2500.5", ""},
        {"set levelPoints 2147483647", "is not a whole number from 0 to 9999999"},
        {"set levelPoints 1.5", "is not a whole number"},
        {"set chainBonus -2147483648", "is not a whole number from 0 to 1000000"},
        {"set numBallColors 9", "is not a whole number from 1 to 8"},
        {"set numBallColors 3", ""},
        {"set repeatOdds 0", "is not a whole number from 1 to 1000000"},
        {"set maxBallCount 1e9", "is not a whole number from 0 to 10000"},
        {"set maxBallCount 0", ""},
        {"set maxBallCount nan", "is not a number"},
        {"set maxBallCount inf", "is not a number"},
    };
    for (const Case& c : cases) {
        sim::Setup setup;
        std::string error;
        const bool ok = sim::ParseSetup(c.text, "s.txt", setup, error);
        // The expected message doubles as the verdict, so a row cannot ask for success and for an
        // error at once.
        EXPECT_EQ(ok, std::string_view(c.says).empty()) << c.text << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file name and the line number.
            EXPECT_EQ(error.rfind("s.txt:1: ", 0), 0u) << error;
        }
    }
}

class SimReadFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("broadside-simfiles-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run with the same process id may have left its directory behind, and mkfifo
        // fails when the name already exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A device, a FIFO or a file far too large is refused at once with a clear
// reason (--input /dev/zero used to end in bad_alloc or 2 GB read).
TEST_F(SimReadFile, OnlyRegularFilesUpToTheCapAreRead) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the browser build has no FIFOs or devices, and no threads";
#endif
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = (dir / "big.txt").string();
    { std::ofstream(big) << "0 down 1 1\n"; }
    // Resizing makes the file one byte larger than the limit without writing the data out. The
    // valid first line stays in place, so size alone is the reason for refusal.
    fs::resize_file(big, sim::kMaxFileBytes + 1);
    const std::string fine = (dir / "fine.txt").string();
    { std::ofstream(fine) << "0 down 1 1\n"; }
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {"/dev/zero", "is a character device, not a regular file"},
        {fifo, "is a FIFO, not a regular file"},
        {dir.string(), "is a directory"},
        {big, "too large (the limit is 64 MB)"},
        {(dir / "absent").string(), "no such file"},
        {fine, ""},
    };
    for (const Case& c : cases) {
        // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
        // does here. The read therefore runs on its own thread, where the wait below can notice
        // that it is stuck.
        auto read = std::async(std::launch::async, [&] {
            std::string text, error;
            const bool ok = sim::ReadFile(c.path, text, error);
            return std::make_pair(ok, error);
        });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.path << " blocked";
        // The result is taken only after the wait reported ready, so get returns at once. The task
        // returns its verdict and message by value, as its own locals are gone by then.
        const auto [ok, error] = read.get();
        EXPECT_EQ(ok, std::string_view(c.says).empty()) << c.path << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Callers print the message as a single line, so it must hold no newline whatever the
        // reason for refusal.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(SimReadFile, ControlBytesOfAPathNeverReachTheMessage) {
    std::string text, error;
    // The file does not exist, so the message has to quote its name. The newline and the escape
    // byte each become one question mark, and the printable "[2J" after the escape is kept.
    EXPECT_FALSE(sim::ReadFile((dir / "a\nb\x1b[2J").string(), text, error));
    EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << error;
    EXPECT_NE(error.find("a?b?[2J"), std::string::npos) << error;
}

}  // namespace
