// broadside-mapview --check as a program: every map passes (what a fault
// looks like is staged in tests/content/MapLayoutTest.cpp).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// BROADSIDE_BIN wins. Without it the path is two levels above this executable, so build/tests/prog
// gives build, and an unreadable link falls back to the current directory.
fs::path BuildDir() {
    if (const char* bin = std::getenv("BROADSIDE_BIN")) return bin;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : self.parent_path().parent_path();
}

// The code stays -1 when the program could not be started or did not exit normally. No real exit
// status is negative, so such a run fails the comparisons with 0 and 2.
struct Result {
    int code = -1;
    std::string out;
};

// The map name goes to the shell unquoted, so an empty one adds no argument.
Result Check(const std::string& map) {
    Result r;
    const std::string cmd = "'" + (BuildDir() / "tools/mapview/broadside-mapview").string() + "' --check " + map;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Close only after the read loop has reached the end of the output, because pclose waits for
    // the child, which could be stuck writing to a full pipe.
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(MapViewCheck, EveryMapIsReadable) {
    if (!fs::exists(BuildDir() / "tools/mapview/broadside-mapview")) GTEST_SKIP() << "broadside-mapview is not built";
    const Result all = Check("");
    EXPECT_EQ(all.code, 0) << all.out;
    EXPECT_EQ(all.out.find("CANNON ON A TRACK"), std::string::npos) << all.out;
    EXPECT_EQ(all.out.find("FAULT"), std::string::npos) << all.out;
    // The two searches above would also pass on no output at all, so one known map name has to
    // appear.
    EXPECT_NE(all.out.find("ye_death_spiral"), std::string::npos) << "all 26 maps are listed";
    const Result one = Check("scurvy_serpent");   // once three cannons a ball rolled under
    EXPECT_EQ(one.code, 0) << one.out;
    EXPECT_EQ(Check("no_such_map").code, 2);   // a command-line fault
}

}  // namespace
