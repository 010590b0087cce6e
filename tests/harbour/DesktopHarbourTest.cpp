// The desktop program with the setting "HarbourHost": it makes its player on
// the harbour and, when a level is won, its progress reaches the harbour's
// cloud save (merged with what another device saved before).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "HarbourFixture.h"
#include "flow/HarbourClient.h"
#include "platform/sdl/FilePreferences.h"

namespace harbour_test {
namespace {

TEST(DesktopHarbour, WonLevelReachesTheCloudSaveMergedWithAnotherDevice) {
    const char* bin = std::getenv("BROADSIDE_BIN");
    if (!bin || !std::filesystem::exists(std::string(bin) + "/app/broadside")) GTEST_SKIP() << "no game program";
    const std::string db = TempPath("harbour-desktop") + ".sqlite";
    const std::string dir = TempPath("harbour-desktop-prefs");
    std::filesystem::create_directories(dir);
    {
        Harbour h(db);
        const std::string token = h.NewPlayer("Desk");
        // Another device of this player saved level 2 before.
        ASSERT_EQ(h.Put("/api/v1/save", nlohmann::json{{"version", 0}, {"stars", "0|2"}, {"scores", "0|4321"}}.dump(),
                        token)
                      .status,
                  200);
        {
            platform::MemoryLog log;
            platform::desktop::FilePreferences prefs(dir + "/prefs.txt", log);
            prefs.SetString("HarbourHost", "http://127.0.0.1:" + std::to_string(h.port()));
            prefs.SetString(HarbourClient::kTokenKey, token);
        }
        const std::string cmd = std::string(bin) + "/app/broadside --offscreen --level 1-1 --seed 4 --bot --at 60 --prefs '" +
                                dir + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const Reply save = h.Get("/api/v1/save", token);
        ASSERT_EQ(save.status, 200);
        const auto j = nlohmann::json::parse(save.body);
        const std::string scores = j["scores"];
        // Level 1's score from this run, level 2's from the other device.
        EXPECT_NE(scores.rfind("0|", 0), 0u) << scores;
        EXPECT_NE(scores.find("|4321"), std::string::npos) << scores;
    }
    std::filesystem::remove_all(dir);
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(db + ext);
}

}  // namespace
}  // namespace harbour_test
