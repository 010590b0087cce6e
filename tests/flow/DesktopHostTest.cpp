#include "platform/host/DesktopHost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/flow/FlowFixture.h"

namespace {

namespace fs = std::filesystem;

class DesktopHostTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        std::string templ = (fs::temp_directory_path() / "broadside-host-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ;
        cloud = (dir / "cloud.txt").string();
    }
    void TearDown() override {
        FlowFixture::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A run of the game: the bridge talks to a desktop host on `cloud`.
    platform::DesktopHost& StartGame() {
        host = std::make_unique<platform::DesktopHost>(runner.engine(), cloud);
        runner.engine().SetHost(host.get());
        MakeBridge();
        GameData::InitGameData();
        return *host;
    }
    // A new install on the same machine: empty preferences, same cloud copy.
    void Reinstall() {
        GameData::Reset();
        LevelConfig::Reset();
        runner.prefs().DeleteAll();
        runner.engine().SetHost(nullptr);
        host.reset();
        GameConfig::init(kLevels);
        GameData::Bind(runner.engine());
    }

    fs::path dir;
    std::string cloud;
    std::unique_ptr<platform::DesktopHost> host;
};

TEST_F(DesktopHostTest, ACloudCopyRestoresProgressOnAFreshInstall) {
    StartGame();   // fresh: asks, the empty copy changes nothing
    runner.Step();
    EXPECT_EQ(LevelConfig::unlock_level, 1);
    for (int lev = 1; lev <= 3; ++lev) {
        GameData::SaveLevelStar(lev, lev == 2 ? 2 : 0);
        GameData::saveLevelScore(lev, lev * 1000);
    }
    EXPECT_EQ(host->scoreText(), List({1000, 2000, 3000}));
    EXPECT_EQ(host->best(), 6000);

    Reinstall();
    StartGame();
    // The answer comes a frame later, as a real host's would.
    EXPECT_EQ(GameData::getScoreOflevel(3), 0);
    runner.Step();
    EXPECT_EQ(GameData::getScoreOflevel(3), 3000);
    EXPECT_EQ(GameData::getStarOfLevel(2), 2);
    EXPECT_EQ(LevelConfig::unlock_level, 4);
    EXPECT_EQ(LevelConfig::current_level, 4);
    EXPECT_EQ(runner.prefs().GetString("levelScoreString"), List({1000, 2000, 3000}));
}

TEST_F(DesktopHostTest, LeaderboardRequestsAreAnsweredWithTheBest) {
    StartGame();
    runner.Step();
    GameData::saveLevelScore(1, 4000);
    runner.Step();
    EXPECT_EQ(host->best(), 4000);

    Reinstall();
    StartGame();
    runner.Step();   // the copy restores 4000 in the score list
    GameData::ShowLeaderBoard();
    runner.Step();
    EXPECT_EQ(GameData::SubmitHighScore, 4000);
    EXPECT_EQ(GameData::getHighScore(), 4000);
    // Nothing to submit until the player beats the leaderboard's best.
    runner.log().lines.clear();
    GameData::saveLevelScore(2, 0);
    EXPECT_FALSE(runner.log().Contains("host: leaderboard score"));
    GameData::saveLevelScore(2, 10);
    EXPECT_TRUE(runner.log().Contains("host: leaderboard score 4010, best 4010"));
    EXPECT_EQ(host->best(), 4010);
}

TEST_F(DesktopHostTest, AdvertShareAndStoreRequestsAreLoggedOneLineEach) {
    StartGame();
    runner.log().lines.clear();
    GameData::ShowAd();
    GameData::HideAd();
    GameData::ShowInterstitial();
    GameData::ShowMoreGame();
    GameData::GameInterface->ShowShare();
    EXPECT_EQ(runner.log().Count("host: advert request"), 3);
    EXPECT_EQ(runner.log().Count("host: store request MoreGame"), 1);
    EXPECT_EQ(runner.log().Count("host: share request Share"), 1);
    EXPECT_EQ(runner.log().lines.size(), 5u);
}

TEST_F(DesktopHostTest, TheCopySurvivesAnyTextAndADamagedFileReadsAsEmpty) {
    {
        platform::DesktopHost first(runner.engine(), cloud);
        first.OnEvent("SaveStarString", "1|2\n%|best=99");
        first.OnEvent(std::string_view("SubmitScoreAuto\0", 16), "77");
    }
    platform::DesktopHost second(runner.engine(), cloud);
    EXPECT_EQ(second.starText(), "1|2\n%|best=99");
    EXPECT_EQ(second.best(), 77);
    EXPECT_FALSE(fs::exists(cloud + ".tmp"));

    std::ofstream(cloud, std::ios::trunc) << "star=1|2\nscore=%zz\nbest=lots\nno equals sign\n";
    platform::DesktopHost damaged(runner.engine(), cloud);
    EXPECT_EQ(damaged.starText(), "1|2");
    EXPECT_EQ(damaged.scoreText(), "");
    EXPECT_EQ(damaged.best(), 0);
    EXPECT_EQ(runner.log().Count("is damaged; skipped"), 2);
    EXPECT_EQ(runner.log().Count("is not a number; 0 used"), 1);
}

TEST_F(DesktopHostTest, AnUnwritableCopyIsLoggedAndTheGameGoesOn) {
    platform::DesktopHost unwritable(runner.engine(), (dir / "missing" / "cloud.txt").string());
    unwritable.OnEvent("SaveScoreString", "1|2|3|4|5|6");
    EXPECT_EQ(unwritable.scoreText(), "1|2|3|4|5|6");
    EXPECT_TRUE(runner.log().Contains("could not be written"));
}

// A save cut short leaves "<copy>.tmp"; the next start clears it, and a save
// never leaves one behind. A copy that is not a regular file is not read.
TEST_F(DesktopHostTest, SavesLeaveNoTemporaryAndOnlyARegularFileIsRead) {
    { std::ofstream(cloud + ".tmp") << "star=9|9|9|9|9|9\n"; }
    {
        platform::DesktopHost started(runner.engine(), cloud);
        EXPECT_FALSE(fs::exists(cloud + ".tmp"));
        EXPECT_EQ(started.starText(), "");
        started.OnEvent("SaveScoreString", "1|2|3|4|5|6");
        started.OnEvent("SaveStarString", "1|1|1|0|0|0");
        EXPECT_FALSE(fs::exists(cloud + ".tmp"));
    }
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), fs::path(cloud).filename()) << "left behind: " << e.path();
    EXPECT_EQ(platform::DesktopHost(runner.engine(), cloud).scoreText(), "1|2|3|4|5|6");

#ifndef __EMSCRIPTEN__   // node's file system under the browser build has no FIFOs
    fs::remove(cloud);
    ASSERT_EQ(::mkfifo(cloud.c_str(), 0600), 0);
    platform::DesktopHost fifo(runner.engine(), cloud);   // would wait for a writer if it opened it
    EXPECT_EQ(fifo.scoreText(), "");
    EXPECT_TRUE(runner.log().Contains("is a FIFO, not a regular file"));
#endif
}

}  // namespace

namespace {

// The host's leaderboard: every level score that rises is a run; the ten
// best are kept in the cloud copy, best first, and come back on the
// leaderboard request.
TEST_F(DesktopHostTest, RisingScoresAreRunsAndTheTenBestComeBackWithTheHighScore) {
    platform::DesktopHost& h = StartGame();
    h.today = [] { return std::string("2026-12-24"); };
    std::vector<int> scores(kLevels, 0);
    auto save = [&](int level, int points) {
        scores[static_cast<size_t>(level - 1)] = points;
        std::string text;
        for (size_t i = 0; i < scores.size(); ++i) text += (i ? "|" : "") + std::to_string(scores[i]);
        h.OnEvent("SaveScoreString", text);
    };
    save(1, 500);
    save(2, 900);
    save(1, 1200);   // a better run of level 1: both runs count
    save(2, 900);    // unchanged: no run
    ASSERT_EQ(h.runs().size(), 3u);
    EXPECT_EQ(h.runs()[0].points, 1200);
    EXPECT_EQ(h.runs()[0].level, 1);
    EXPECT_EQ(h.runs()[1].level, 2);
    EXPECT_EQ(h.LeaderboardText(), "1200|1200,1,2026-12-24;900,2,2026-12-24;500,1,2026-12-24");

    for (int lev = 3; lev <= 14; ++lev) save(lev, lev * 100);
    ASSERT_EQ(h.runs().size(), platform::DesktopHost::kRunsKept);
    EXPECT_EQ(h.runs().back().points, 700) << "the ten best run from 1400 down to 700";

    // Kept in the cloud copy across starts; a damaged run line is skipped.
    runner.engine().SetHost(nullptr);
    host.reset();
    { std::ofstream(cloud, std::ios::app) << "run=12 x 2026-01-01\n"; }
    platform::DesktopHost again(runner.engine(), cloud);
    EXPECT_EQ(again.runs().size(), platform::DesktopHost::kRunsKept);
    EXPECT_EQ(again.LeaderboardText().substr(0, 10), "1400|1400,");
    EXPECT_TRUE(runner.log().Contains("run \"12 x 2026-01-01\" is damaged"));
}

// A big stored copy (thousands of runs, many of them implausible) starts
// with the ten best plausible runs and a handful of log lines, not one per run.
TEST_F(DesktopHostTest, AStoredCopyKeepsTheTenBestPlausibleRunsWithAFewLines) {
    std::string text = "star=\nscore=\nbest=0\n";
    for (int i = 1; i <= 20000; ++i) text += "run=" + std::to_string(i) + " 3 2026-05-01\n";
    const char* implausible[] = {
        "run=99999999 3 2026-05-01",  // more points than a level gives
        "run=500000 79 2026-05-01",   // beyond 15-7
        "run=500000 0 2026-05-01",
        "run=500000 4 9999-99-99",
        "run=500000 4 2026-02-30",
        "run=500000 4 2026-05-01 and more",
        "run=500000 4",
    };
    for (const char* line : implausible) text += std::string(line) + "\n";
    std::ofstream(cloud) << text;
    platform::DesktopHost& h = StartGame();
    ASSERT_EQ(h.runs().size(), 10u);
    EXPECT_EQ(h.runs().front().points, 20000);
    EXPECT_EQ(h.runs().back().points, 19991);
    for (const auto& r : h.runs()) EXPECT_EQ(r.level, 3);
    EXPECT_EQ(runner.log().Count("host copy "), 5 + 1 + 1) << "five named, one count of the rest, one of the runs";
    EXPECT_EQ(runner.log().Count("2 more damaged lines skipped"), 1);
    EXPECT_EQ(runner.log().Count("20000 runs stored; the ten best are kept"), 1);
}

}  // namespace
