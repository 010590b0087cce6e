// The desktop program with the setting "HarbourHost": it makes its player on
// the harbour and, when a level is won, its progress reaches the harbour's
// cloud save (merged with what another device saved before).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "HarbourFixture.h"
#include "flow/HarbourClient.h"
#include "platform/desktop/FilePreferences.h"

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

// A level picked on the map is played on the harbour's seed, its touches
// written down on the simulator's frames, and submitted when it ends: the
// harbour's own replay of it gives what the player saw, so it is verified
// and ranked. The run goes menu -> map -> level 1-1 by touches, the bot plays.
TEST(DesktopHarbour, RunPlayedFromTheMapIsVerifiedAndRanked) {
    const char* bin = std::getenv("BROADSIDE_BIN");
    if (!bin || !std::filesystem::exists(std::string(bin) + "/app/broadside")) GTEST_SKIP() << "no game program";
    const std::string db = TempPath("harbour-ranked") + ".sqlite";
    const std::string dir = TempPath("harbour-ranked-prefs");
    const std::string input = dir + "/menu.txt";
    const std::string logFile = dir + "/game.log";
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(input);
        // Play on the menu, then level 1-1's thumb on the map.
        out << "30 down 420 330\n32 up 420 330\n120 down 190 254\n122 up 190 254\n";
    }
    {
        Harbour h(db);
        const std::string token = h.NewPlayer("Deck");
        {
            platform::MemoryLog log;
            platform::desktop::FilePreferences prefs(dir + "/prefs.txt", log);
            prefs.SetString("HarbourHost", "http://127.0.0.1:" + std::to_string(h.port()));
            prefs.SetString(HarbourClient::kTokenKey, token);
        }
        // The game runs faster than the wall clock offscreen; the harbour's
        // clock is moved on so that the run's game time fits its wall time.
        std::atomic<bool> running{true};
        std::thread clock([&] {
            while (running) {
                h.Advance(1.0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const std::string cmd = std::string(bin) + "/app/broadside --offscreen --seed 4 --bot --input '" + input +
                                "' --at 90 --prefs '" + dir + "' >'" + logFile + "' 2>&1";
        const int code = std::system(cmd.c_str());
        running = false;
        clock.join();
        std::stringstream text;
        text << std::ifstream(logFile).rdbuf();
        const std::string gameLog = text.str();
        ASSERT_EQ(code, 0) << cmd << "\n" << gameLog;
        EXPECT_EQ(gameLog.find("unranked"), std::string::npos) << gameLog;
        ASSERT_NE(gameLog.find("harbour: run of level 1-1 verified"), std::string::npos) << gameLog;

        const Reply ranks = h.Get("/api/v1/players/me/ranks", token);
        ASSERT_EQ(ranks.status, 200) << ranks.body;
        const Reply top = h.Get("/api/v1/levels/1-1/top", token);
        ASSERT_EQ(top.status, 200);
        const auto j = nlohmann::json::parse(top.body);
        ASSERT_EQ(j["top"].size(), 1u) << top.body;
        EXPECT_EQ(j["top"][0]["name"], "Deck");
        EXPECT_GT(j["top"][0]["points"].get<long long>(), 0);
        // The score the game saved is the one the harbour ranked.
        ASSERT_TRUE(j.contains("you")) << top.body;
        EXPECT_EQ(j["you"]["rank"], 1);
    }
    std::filesystem::remove_all(dir);
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(db + ext);
}

}  // namespace
}  // namespace harbour_test
