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

struct GameRun {
    int code = -1;
    std::string log;
};

// The game program on the preferences in `dir` (which name the harbour and
// the player), against the harbour `h`. The game runs faster than the wall
// clock offscreen, so the harbour's clock is moved on meanwhile: a run's game
// time then fits the wall time since it started.
GameRun PlayGame(Harbour& h, const std::string& dir, const std::string& token, const std::string& args) {
    {
        platform::MemoryLog log;
        platform::desktop::FilePreferences prefs(dir + "/prefs.txt", log);
        prefs.SetString("HarbourHost", "http://127.0.0.1:" + std::to_string(h.port()));
        prefs.SetString(HarbourClient::kTokenKey, token);
    }
    std::atomic<bool> running{true};
    std::thread clock([&] {
        while (running) {
            h.Advance(1.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const std::string logFile = dir + "/game.log";
    const std::string cmd = std::string(std::getenv("BROADSIDE_BIN")) + "/app/broadside --offscreen " + args +
                            " --prefs '" + dir + "' >'" + logFile + "' 2>&1";
    GameRun run;
    run.code = std::system(cmd.c_str());
    running = false;
    clock.join();
    std::stringstream text;
    // What the terminal had, then the log file's details (progress notes).
    text << std::ifstream(logFile).rdbuf() << "---\n" << std::ifstream(dir + "/broadside.log").rdbuf();
    run.log = cmd + "\n" + text.str();
    return run;
}

std::string WriteTouches(const std::string& dir, const std::string& name, const std::string& lines) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << lines;
    return path;
}

std::string PrefOf(const std::string& dir, const std::string& key) {
    platform::MemoryLog log;
    platform::desktop::FilePreferences prefs(dir + "/prefs.txt", log);
    return prefs.GetString(key);
}

// A level picked on the map is played on the harbour's seed, its touches
// written down on the simulator's frames, and submitted when it ends: the
// harbour's own replay of it gives what the player saw, so it is verified
// and ranked. Then another device opens Best Voyages, its World tab shows
// the run, and Watch plays it in the level page as a replay, saving nothing.
TEST(DesktopHarbour, RunPlayedFromTheMapIsRankedAndWatchedElsewhere) {
    const char* bin = std::getenv("BROADSIDE_BIN");
    if (!bin || !std::filesystem::exists(std::string(bin) + "/app/broadside")) GTEST_SKIP() << "no game program";
    const std::string db = TempPath("harbour-ranked") + ".sqlite";
    const std::string dir = TempPath("harbour-ranked-prefs");
    const std::string other = TempPath("harbour-watch-prefs");
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(other);
    {
        Harbour h(db);
        const std::string token = h.NewPlayer("Deck");
        // Play on the menu, then level 1-1's thumb on the map; the bot plays.
        const std::string menu = WriteTouches(dir, "menu.txt", "30 down 420 330\n32 up 420 330\n120 down 190 254\n122 up 190 254\n");
        const GameRun played = PlayGame(h, dir, token, "--seed 4 --bot --input '" + menu + "' --at 90");
        ASSERT_EQ(played.code, 0) << played.log;
        EXPECT_EQ(played.log.find("unranked"), std::string::npos) << played.log;
        ASSERT_NE(played.log.find("harbour: run of level 1-1 verified"), std::string::npos) << played.log;

        const Reply top = h.Get("/api/v1/levels/1-1/top", token);
        ASSERT_EQ(top.status, 200);
        const auto j = nlohmann::json::parse(top.body);
        ASSERT_EQ(j["top"].size(), 1u) << top.body;
        EXPECT_EQ(j["top"][0]["name"], "Deck");
        const long long points = j["top"][0]["points"].get<long long>();
        EXPECT_GT(points, 0);
        ASSERT_TRUE(j.contains("you")) << top.body;
        EXPECT_EQ(j["you"]["rank"], 1);
        // The score the game saved is the one the harbour ranked.
        EXPECT_EQ(PrefOf(dir, "levelScoreString").rfind(std::to_string(points) + "|", 0), 0u)
            << PrefOf(dir, "levelScoreString");

        // Another player: Best Voyages (the menu's ranking button), World,
        // the level arrow to 1-1, Watch on its first row.
        const std::string watcher = h.NewPlayer("Gull");
        const std::string taps = WriteTouches(other, "watch.txt",
                                              "30 down 640 420\n32 up 640 420\n"
                                              "90 down 250 90\n92 up 250 90\n"
                                              "130 down 550 128\n132 up 550 128\n"
                                              "170 down 588 178\n172 up 588 178\n");
        const std::string shotWorld = other + "/world.png", shotReplay = other + "/replay.png";
        const GameRun watched = PlayGame(h, other, watcher,
                                         "--input '" + taps + "' --shot 2.6:'" + shotWorld + "' --shot 9:'" + shotReplay +
                                             "' --at 90");
        ASSERT_EQ(watched.code, 0) << watched.log;
        EXPECT_NE(watched.log.find("harbour: watching a ranked run of level 1-1"), std::string::npos) << watched.log;
        // The replay plays the run to its end, with the points it was ranked with.
        EXPECT_NE(watched.log.find(" won, points " + std::to_string(points) + ","), std::string::npos) << watched.log;
        // Nothing of the watched run was saved, nor submitted.
        EXPECT_EQ(PrefOf(other, "levelScoreString").find(std::to_string(points)), std::string::npos);
        EXPECT_EQ(watched.log.find("harbour: run of level"), std::string::npos) << watched.log;
        if (const char* keep = std::getenv("BROADSIDE_KEEP_SHOTS")) {
            std::filesystem::copy_file(shotWorld, std::string(keep) + "/world.png", std::filesystem::copy_options::overwrite_existing);
            std::filesystem::copy_file(shotReplay, std::string(keep) + "/replay.png", std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(other);
    for (const char* ext : {"", "-wal", "-shm"}) std::filesystem::remove(db + ext);
}

}  // namespace
}  // namespace harbour_test
