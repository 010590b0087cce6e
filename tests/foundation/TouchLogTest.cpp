// The touch log and the input files it is read from: every touch written
// reads back to the bit, a malformed line is refused with its place, and
// files are read only when they are regular files of a sane size.
#include "foundation/TouchLog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(TouchLog, LinesReadBackExactly) {
    const touchlog::TouchEvent events[] = {
        {0, touchlog::TouchKind::Down, 0.1f, 479.99f},
        {17, touchlog::TouchKind::Drag, 412.345678f, 51.000001f},
        {17, touchlog::TouchKind::Up, 1e-7f, 300},
    };
    std::string text = "# a comment line\n\n";
    for (const auto& e : events) text += touchlog::FormatTouch(e);
    std::vector<touchlog::TouchEvent> back;
    std::string error;
    ASSERT_TRUE(touchlog::ParseTouchLog(text, "t", back, error)) << error;
    ASSERT_EQ(back.size(), std::size(events));
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].frame, events[i].frame);
        EXPECT_EQ(back[i].kind, events[i].kind);
        EXPECT_EQ(back[i].x, events[i].x);
        EXPECT_EQ(back[i].y, events[i].y);
    }
}

TEST(TouchLog, AMalformedLineRefusesTheLogWithItsPlace) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"0 down 1", "log:1: expected 'FRAME down|drag|up X Y', got 3 fields"},
        {"# start\n-1 down 1 1", "log:2: frame '-1' is not a whole number 0 or above"},
        {"4 up 1 1\n3 up 1 1", "log:2: frame 3 comes before frame 4 of an earlier line"},
        {"0 tap 1 1", "log:1: touch 'tap' is none of down, drag, up"},
        {"0 down 1 nan", "log:1: position '1 nan' is not two numbers"},
        {"0 down 1e99 1", "log:1: position '1e99 1' is not two numbers"},
    };
    for (const Case& c : cases) {
        std::vector<touchlog::TouchEvent> out;
        std::string error;
        EXPECT_FALSE(touchlog::ParseTouchLog(c.text, "log", out, error)) << c.text;
        EXPECT_EQ(error, c.says);
    }
}

class InputFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("broadside-inputfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A device, a FIFO or a file far too large is refused at once with a clear
// reason (--input /dev/zero used to end in bad_alloc or 2 GB read).
TEST_F(InputFileRead, OnlyRegularFilesUpToTheCapAreRead) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the browser build has no FIFOs or devices, and no threads";
#endif
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = (dir / "big.txt").string();
    { std::ofstream(big) << "0 down 1 1\n"; }
    fs::resize_file(big, touchlog::kMaxFileBytes + 1);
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
        auto read = std::async(std::launch::async, [&] {
            std::string text, error;
            const bool ok = touchlog::ReadFile(c.path, text, error);
            return std::make_pair(ok, error);
        });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.path << " blocked";
        const auto [ok, error] = read.get();
        EXPECT_EQ(ok, std::string_view(c.says).empty()) << c.path << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(InputFileRead, ControlBytesOfAPathNeverReachTheMessage) {
    std::string text, error;
    EXPECT_FALSE(touchlog::ReadFile((dir / "a\nb\x1b[2J").string(), text, error));
    EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << error;
    EXPECT_NE(error.find("a?b?[2J"), std::string::npos) << error;
}

}  // namespace
