// broadside-mapview --check as a program: a map whose cannons stand clear of
// every lane passes; one with a cannon a ball rolls under is named and fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() {
    if (const char* bin = std::getenv("BROADSIDE_BIN")) return bin;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : self.parent_path().parent_path();
}

struct Result {
    int code = -1;
    std::string out;
};

Result Check(const std::string& map) {
    Result r;
    const std::string cmd = "'" + (BuildDir() / "tools/mapview/broadside-mapview").string() + "' --check " + map;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(MapViewCheck, CatchesACannonOnATrack) {
    if (!fs::exists(BuildDir() / "tools/mapview/broadside-mapview")) GTEST_SKIP() << "broadside-mapview is not built";
    const Result clear = Check("Isthmus_of_Panama");   // 15-7's map
    EXPECT_EQ(clear.code, 0) << clear.out;
    EXPECT_EQ(clear.out.find("CANNON ON A TRACK"), std::string::npos) << clear.out;
    const Result over = Check("scurvy_serpent");       // cannons a ball still rolls under
    EXPECT_EQ(over.code, 3) << over.out;
    EXPECT_NE(over.out.find("CANNON ON A TRACK"), std::string::npos) << over.out;
}

}  // namespace
