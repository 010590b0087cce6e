// The desktop log under a flood: repeated lines are counted rather than
// written, and the file is rotated so a run never fills the disk.
#include "platform/sdl/DesktopLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::desktop::DesktopLog;

namespace {

class DesktopLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests running side by side out of each other's folder; the
        // removal clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("broadside-log-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "broadside.log").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // The lines of a log file without their time stamps.
    static std::vector<std::string> Lines(const std::string& p) {
        std::ifstream in(p);
        std::vector<std::string> out;
        // In a line without a space, find gives npos, and npos + 1 wraps to 0, so the whole line
        // is kept.
        for (std::string line; std::getline(in, line);) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    fs::path dir;
    std::string path;
};

TEST_F(DesktopLogTest, ARepeatedLineIsShownThreeTimesThenCounted) {
    {
        DesktopLog log;
        log.SetEcho(false);
        ASSERT_TRUE(log.OpenFile(path));
        log.Write("start");
        for (int i = 0; i < 10002; ++i) log.Write("host pipe: malformed answer dropped");
        log.Write("next");
        // No different line follows these five, so their count can only come out when the log is
        // destroyed at the end of the block. That is why the file is read after it: 5 - 3 shown
        // leaves 2, as 10002 - 3 leaves 9,999 above.
        for (int i = 0; i < 5; ++i) log.Write("at the end");
    }
    EXPECT_EQ(Lines(path), (std::vector<std::string>{
                               "start", "host pipe: malformed answer dropped", "host pipe: malformed answer dropped",
                               "host pipe: malformed answer dropped", "\u2026 and 9,999 more like it", "next",
                               "at the end", "at the end", "at the end", "\u2026 and 2 more like it"}));
}

TEST_F(DesktopLogTest, AFullFileIsRotatedSoTheLogStaysUnderTwiceTheCap) {
    DesktopLog log;
    log.SetEcho(false);
    ASSERT_TRUE(log.OpenFile(path));
    const std::string filler(200, 'x');
    const long lines = 3 * DesktopLog::kMaxFileBytes / 200;   // 12 MB of distinct lines
    // The leading number makes each line differ from the one before, or the repeat counting would
    // swallow the flood.
    for (long i = 0; i < lines; ++i) log.Write(std::to_string(i) + filler);
    log.Write("last");
    // The sizes are read with the log still open. The slack of 512 bytes lets a file pass the cap
    // by a line or so.
    EXPECT_LE(fs::file_size(path), static_cast<uintmax_t>(DesktopLog::kMaxFileBytes) + 512);
    EXPECT_LE(fs::file_size(path + ".old"), static_cast<uintmax_t>(DesktopLog::kMaxFileBytes) + 512);
    const auto now = Lines(path);
    ASSERT_GE(now.size(), 2u);
    EXPECT_NE(now.front().find("continued; the earlier lines of this run are in"), std::string::npos) << now.front();
    EXPECT_EQ(now.back(), "last");
    // Three caps' worth of text needs more than one rotation, so this also shows that a later one
    // replaces the .old file instead of adding another.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_TRUE(e.path().filename() == "broadside.log" || e.path().filename() == "broadside.log.old") << e.path();
}

}  // namespace
