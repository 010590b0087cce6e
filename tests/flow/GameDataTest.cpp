/*
 * Checks how saved progress moves between the preference store, the static fields of GameData and
 * LevelConfig, and the recorded host events. Most cases fill the preferences first, then call
 * InitGameData, which turns the stored texts into lists and derives the unlock state, and then
 * save or feed in host answers and compare the store, the fields and the events. GameData is
 * static and shared, so it has to be Reset, given its level count and bound to an engine before
 * InitGameData runs. Reset followed by Bind also plays a restart of the game, because the
 * preferences live in the fixture's runner and outlast it. A few cases at the end of the middle
 * section call the merge and parse functions directly, with no engine bound.
 */
#include "flow/GameData.h"

#include <map>
#include <string>

#include "tests/flow/FlowFixture.h"

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// Adds nothing to the fixture; it gives these tests their own suite name and serves as the base of
// the parameterised suite below.
class GameDataTest : public FlowFixture {};

// With no score list in the store, the start falls back to zeros, opens level 1 and sends a single
// request for the host's copy. The event is recorded during InitGameData itself, so no Step is
// needed before checking it.
TEST_F(GameDataTest, FreshInstallStartsAtLevelOneAndAsksTheHostOnce) {
    MakeBridge();
    GameData::InitGameData();

    EXPECT_EQ(GameData::levelStarAry, std::vector<int>(kLevels, 0));
    EXPECT_EQ(GameData::levelScoreAry, std::vector<int>(kLevels, 0));
    // Fifteen hint counters, each starting at 2 when no usable HintString is stored.
    EXPECT_EQ(GameData::HintArr, std::vector<int>(15, 2));
    EXPECT_EQ(LevelConfig::unlock_level, 1);
    EXPECT_EQ(LevelConfig::current_level, 1);
    // -1 stands until a level is completed in this run; completing level 3, for example, sets it
    // to 3.
    EXPECT_EQ(LevelConfig::before_level, -1);
    EXPECT_EQ(GameData::logTime, 1);
    EXPECT_EQ(prefs().GetInt("logTime"), 1);
    // Reset sets this flag to true; a start that has sent its request leaves it false.
    EXPECT_FALSE(GameData::canRequest);
    EXPECT_EQ(events(), (Events{{"RequestGameData", "wyrn"}}));
    EXPECT_EQ(GameData::AdMinLevel, 15);
    EXPECT_EQ(GameData::InterAd_rate, 5);
}

// Each value differs from what a fresh start gives, so a key that was not read would show up here.
TEST_F(GameDataTest, StartReadsSettingsPlacedByTheHost) {
    prefs().SetInt("AdMinLevel", 20);
    prefs().SetInt("InterAd_rate", 3);
    prefs().SetString("RateAppId", "broadside.app");
    prefs().SetString("tujian_icon", "kraken.png");
    prefs().SetString("tujian_appId", "kraken.app");
    prefs().SetInt("tuijian_Rate", 4);
    prefs().SetInt("Rated", 1);
    prefs().SetInt("logTime", 6);
    GameData::InitGameData();
    EXPECT_EQ(GameData::AdMinLevel, 20);
    EXPECT_EQ(GameData::InterAd_rate, 3);
    EXPECT_EQ(GameData::RateAppId, "broadside.app");
    EXPECT_EQ(GameData::tujian_icon, "kraken.png");
    EXPECT_EQ(GameData::tujian_appId, "kraken.app");
    EXPECT_EQ(GameData::tuijian_Rate, 4);
    EXPECT_EQ(GameData::Rated, 1);
    // logTime goes up by one per start and is written back at once: 6 stored becomes 7 in memory
    // and in the store.
    EXPECT_EQ(GameData::logTime, 7);
    EXPECT_EQ(prefs().GetInt("logTime"), 7);
}

// One stored score text and what the start should make of it. The name becomes the suffix of the
// test's name, so it has to stay unique and free of spaces and punctuation.
struct StoredScores {
    const char* name;
    std::string scoreText;
    int unlock;
    bool asksHost;
};

// Combines the bound engine of the fixture with one StoredScores row per test, so every row starts
// from fresh preferences.
class StoredScoreTest : public GameDataTest, public ::testing::WithParamInterface<StoredScores> {};

// The unlocked level is one past the last level with a score above zero, whatever gaps lie before
// it. In "100|200|0|50|300|0..." level 3 has no score, but level 5 is the last one scored, so
// level 6 opens.
TEST_P(StoredScoreTest, UnlockFollowsTheLastScoredLevel) {
    const StoredScores& c = GetParam();
    // The bridge has to be in place before InitGameData, since the request to the host goes out
    // during that call.
    MakeBridge();
    prefs().SetString("levelScoreString", c.scoreText);
    GameData::InitGameData();
    EXPECT_EQ(LevelConfig::unlock_level, c.unlock);
    EXPECT_EQ(LevelConfig::current_level, c.unlock);
    // A usable list in the store, even one of zeros, means that the host is not asked.
    EXPECT_EQ(events().size(), c.asksHost ? 1u : 0u);
}

// The rows mark the edges of what counts as a list. Ten entries are accepted although there are 78
// levels, while five are treated as if nothing were stored, so the host is asked. With all 78
// scored the result is 79, one past the last level. In the last row only the first 78 of 92
// entries matter, and level 1 alone is scored, which opens level 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredScoreTest,
    ::testing::Values(
        StoredScores{"LevelFiveLast", "100|200|0|50|300|0|0|0|0|0", 6, false},
        StoredScores{"FullListNothingScored", FlowFixture::List({}), 1, false},
        StoredScores{"FiveEntriesAreAbsent", "100|200|300|400|500", 1, true},
        StoredScores{"LastLevelScored", FlowFixture::List(std::vector<int>(78, 10)), 79, false},
        StoredScores{"ExtraEntriesIgnored", FlowFixture::List({1}, 90) + "|1|1", 2, false}),
    [](const auto& test) { return std::string(test.param.name); });

// Only finishing the front level, the one equal to unlock_level, moves the unlock state. Zero
// stars are enough for that.
TEST_F(GameDataTest, CompletingTheFrontLevelUnlocksTheNextOnly) {
    prefs().SetString("levelScoreString", List({100, 100}));   // unlock_level 3
    MakeBridge();
    GameData::InitGameData();
    ASSERT_EQ(LevelConfig::unlock_level, 3);

    GameData::SaveLevelStar(3, 0);
    GameData::saveLevelScore(3, 800);
    EXPECT_EQ(LevelConfig::unlock_level, 4);
    EXPECT_EQ(LevelConfig::current_level, 4);
    EXPECT_EQ(LevelConfig::before_level, 3);

    // Cleared so that the comparison below sees the events of the replay alone.
    events().clear();
    GameData::SaveLevelStar(2, 0);   // replay of an earlier level
    EXPECT_EQ(LevelConfig::unlock_level, 4);
    EXPECT_EQ(LevelConfig::current_level, 4);
    EXPECT_EQ(LevelConfig::before_level, 3);
    // A stored 0 is always written again (and mirrored).
    EXPECT_EQ(events(), (Events{{"SaveStarString", List({})}}));
    EXPECT_EQ(prefs().GetString("levelStarString"), List({}));
}

// 77 scored levels open level 78, and finishing that one leaves unlock_level at 79, a value with
// no entry in the lists. Code that indexes by the unlocked level has to allow for it.
TEST_F(GameDataTest, CompletingLevel78EndsPastTheLastLevel) {
    prefs().SetString("levelScoreString", List(std::vector<int>(77, 10)));
    GameData::InitGameData();
    ASSERT_EQ(LevelConfig::unlock_level, 78);

    GameData::SaveLevelStar(78, 0);
    GameData::saveLevelScore(78, 5000);
    EXPECT_EQ(LevelConfig::unlock_level, 79);
    EXPECT_EQ(LevelConfig::current_level, 79);
    EXPECT_EQ(LevelConfig::before_level, 78);
    EXPECT_EQ(GameData::getScoreOflevel(78), 5000);
    // The map may ask about the level after the last: nothing there.
    EXPECT_EQ(GameData::getScoreOflevel(79), 0);
    // The getters answer 0 for a level past the end instead of reading outside the list.
    EXPECT_EQ(GameData::getStarOfLevel(79), 0);
    // The progress survives a restart.
    const std::string scores = prefs().GetString("levelScoreString");
    // Plays a restart: the fields are dropped and set up again in the order SetUp uses, while the
    // preferences stay. The 79 below can then come only from the stored score of level 78.
    GameData::Reset();
    LevelConfig::Reset();
    GameConfig::init(kLevels);
    GameData::Bind(runner.engine());
    GameData::InitGameData();
    EXPECT_EQ(LevelConfig::unlock_level, 79);
    EXPECT_EQ(prefs().GetString("levelScoreString"), scores);
}

// A score is written when it beats the stored one or when the stored one is 0. The second
// condition lets a level finished with 0 points still put the list in the store.
TEST_F(GameDataTest, BestScoreOnlyImprovesButAStoredZeroIsAlwaysReplaced) {
    MakeBridge();
    GameData::InitGameData();
    events().clear();

    GameData::saveLevelScore(1, 0);   // stored 0: written even as 0
    EXPECT_EQ(events(), (Events{{"SaveScoreString", List({})}}));
    // The key did not exist after the fresh start, so its presence proves that the zero save was
    // written.
    EXPECT_TRUE(prefs().HasKey("levelScoreString"));

    GameData::saveLevelScore(1, 900);
    events().clear();
    GameData::saveLevelScore(1, 700);
    // An equal score counts as no improvement: there is no write and no event.
    GameData::saveLevelScore(1, 900);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(GameData::getScoreOflevel(1), 900);
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({900}));
}

// A lower result leaves the list as it was: 2 then 1 stays 2, and 3 replaces it.
TEST_F(GameDataTest, StarsOnlyImprove) {
    GameData::InitGameData();
    GameData::SaveLevelStar(1, 2);
    GameData::SaveLevelStar(1, 1);
    EXPECT_EQ(GameData::getStarOfLevel(1), 2);
    GameData::SaveLevelStar(1, 3);
    EXPECT_EQ(GameData::getStarOfLevel(1), 3);
    EXPECT_EQ(prefs().GetString("levelStarString"), List({3}));
}

// Other code splits these texts at the bars, so a bar at the end or a missing entry would change
// the count. Saving the second level and the last one shows both ends of the format.
TEST_F(GameDataTest, StoredListTextsHaveOneEntryPerLevelAndNoTrailingBar) {
    GameData::InitGameData();
    GameData::SaveLevelStar(2, 1);
    GameData::saveLevelScore(78, 42);
    const std::string stars = prefs().GetString("levelStarString");
    const std::string scores = prefs().GetString("levelScoreString");
    EXPECT_EQ(GameData::SplitList(stars).size(), 78u);
    EXPECT_EQ(GameData::SplitList(scores).size(), 78u);
    EXPECT_NE(stars.back(), '|');
    EXPECT_EQ(stars.substr(0, 6), "0|1|0|");
    // Level 77 is the 0 and level 78 the 42, with nothing after it.
    EXPECT_EQ(scores.substr(scores.size() - 5), "|0|42");
}

// The start computes the high score from the level scores and overwrites the stored HIGHSCORES, so
// 99999 gives way to 1000 + 2000 = 3000. After that the larger of the sum and the known best is
// kept.
TEST_F(GameDataTest, HighScoreIsTheLevelSumUnlessTheLeaderboardKnowsMore) {
    prefs().SetString("levelScoreString", List({1000, 2000}));
    prefs().SetInt("HIGHSCORES", 99999);   // not read at start
    GameData::InitGameData();
    EXPECT_EQ(GameData::getHighScore(), 3000);
    EXPECT_EQ(prefs().GetInt("HIGHSCORES"), 3000);

    GameData::HIGHSCORE = 5000;   // learnt from the leaderboard
    // The sum is now 3500, still below 5000, so the known best stays.
    GameData::saveLevelScore(3, 500);
    EXPECT_EQ(GameData::getHighScore(), 5000);
    // 1000 + 2000 + 2600 = 5600 passes 5000 and becomes the new high score in memory and in the
    // store.
    GameData::saveLevelScore(3, 2600);
    EXPECT_EQ(GameData::getHighScore(), 5600);
    EXPECT_EQ(prefs().GetInt("HIGHSCORES"), 5600);
}

// Levels are numbered from 1, so 0 is as invalid as 79. Neither save may touch the lists, the
// unlock state or the host.
TEST_F(GameDataTest, OutOfRangeLevelsAreLoggedAndChangeNothing) {
    MakeBridge();
    GameData::InitGameData();
    events().clear();
    for (int lev : {0, -1, 79, 1000}) {
        GameData::SaveLevelStar(lev, 3);
        GameData::saveLevelScore(lev, 100);
        EXPECT_EQ(GameData::getScoreOflevel(lev), 0);
    }
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(LevelConfig::unlock_level, 1);
    // Four levels times two saves; the getters add no line of their own.
    EXPECT_EQ(runner.log().Count("is outside 1 ... 78"), 8);
}

// The stored scores would open level 4 and the stored count would become 10; both start at 1
// instead, because the store is emptied first. IsDebug has to be set before InitGameData for that
// to happen.
TEST_F(GameDataTest, DebugBuildWipesTheStoreAndReachesNoHost) {
    prefs().SetString("levelScoreString", List({100, 100, 100}));
    prefs().SetInt("logTime", 9);
    GameData::IsDebug = true;
    MakeBridge();
    GameData::InitGameData();
    EXPECT_EQ(LevelConfig::unlock_level, 1);
    EXPECT_EQ(GameData::logTime, 1);

    GameData::ShowLeaderBoard();
    GameData::ShowMoreGame();
    GameData::ShowAd();
    GameData::HideAd();
    GameData::ShowInterstitial();
    GameData::SaveLevelStar(1, 0);
    GameData::saveLevelScore(1, 300);
    // Covers the start as well: even the request for the host's copy is held back.
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(runner.log().Contains("ShowAd"));
    EXPECT_TRUE(runner.log().Contains("HideAd"));
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({300}));   // saving still works
}

// GameInterface is empty here. Saves and forwarded requests have to cope with that, since the
// store does not depend on the bridge.
TEST_F(GameDataTest, WithoutABridgeSavingStillReachesTheStore) {
    GameData::InitGameData();
    GameData::SaveLevelStar(1, 0);
    GameData::saveLevelScore(1, 300);
    GameData::ShowLeaderBoard();
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({300}));
    EXPECT_EQ(LevelConfig::unlock_level, 2);
}

// The event names are what the host matches on, and several differ from the method names: HideAd
// sends "HideAds" and ShowInterstitial sends "Interstitial". The list also fixes the order, which
// follows the calls.
TEST_F(GameDataTest, ForwardingReachesTheHostWithTheProtocolNames) {
    MakeBridge();
    GameData::InitGameData();
    events().clear();
    GameData::ShowLeaderBoard();
    GameData::ShowMoreGame();
    GameData::HideAd();
    GameData::ShowAd();
    GameData::ShowInterstitial();
    EXPECT_EQ(events(), (Events{{"ShowLeaderBoard", "wyrn"},
                                {"MoreGame", "wyrn"},
                                {"HideAds", "wyrn"},
                                {"ShowAds", "wyrn"},
                                {"Interstitial", "wyrn"}}));
    EXPECT_TRUE(runner.log().Contains("ShowLeaderBoard"));
}

// The platform is set in two places, on GameData and on the bridge; here both say IPHONE. Saving
// still works in full, through the separate calls and through the combined one, while no event
// leaves the bridge.
TEST_F(GameDataTest, TheOtherPlatformsBridgeSendsNothing) {
    GameData::Platform = GameConfig::IPHONE;
    MakeBridge(GameConfig::IPHONE);
    GameData::InitGameData();
    GameData::SaveLevelStar(1, 0);
    GameData::saveLevelScore(1, 300);
    for (int i = 0; i < 20; ++i) GameData::ShowInterstitial();
    GameData::SaveLeveStarAndScore(2, 1, 400);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(GameData::getScoreOflevel(2), 400);
    EXPECT_EQ(LevelConfig::unlock_level, 3);
}

// The combined save does nothing when Platform is ANDROID, where stars and score are saved by
// separate calls. On IPHONE it counts its calls in SaveTims, which goes back to 0 on the fifth. No
// bridge is made, so the counter is what shows the fifth save.
TEST_F(GameDataTest, CombinedSaveIsTheOtherPlatformsAndUploadsEveryFifthSave) {
    GameData::Platform = GameConfig::ANDROID;
    GameData::InitGameData();
    GameData::SaveLeveStarAndScore(1, 1, 100);   // phone host: does nothing
    EXPECT_EQ(GameData::getScoreOflevel(1), 0);

    GameData::Platform = GameConfig::IPHONE;
    for (int lev = 1; lev <= 4; ++lev) GameData::SaveLeveStarAndScore(lev, 1, 100);
    EXPECT_EQ(GameData::SaveTims, 4);
    GameData::SaveLeveStarAndScore(5, 1, 100);
    EXPECT_EQ(GameData::SaveTims, 0);
    EXPECT_EQ(LevelConfig::unlock_level, 6);
}

// Tests start from Reset: whatever a run changed, it puts back every field
// as the program started, and unbinds.
TEST_F(GameDataTest, ResetPutsBackWhatARunChanged) {
    // Taken before the values are read, so that they are the starting ones. It also unbinds the
    // engine, which is why Bind follows below.
    GameData::Reset();
    const std::string host = GameData::ServerHost;
    const int adMinLevel = GameData::AdMinLevel;
    const int platform = GameData::Platform;
    const bool music = GameData::music;

    GameData::Bind(runner.engine());
    prefs().SetInt("AdMinLevel", 20);
    prefs().SetString("ServerHost", "https://other.example/");
    MakeBridge();
    GameData::InitGameData();
    GameData::saveLevelScore(1, 500);
    GameData::music = false;
    GameData::Platform = GameConfig::IPHONE;
    // Makes sure the run really changed these fields; otherwise the comparisons after the second
    // Reset would prove nothing.
    ASSERT_NE(GameData::ServerHost, host);
    ASSERT_NE(GameData::AdMinLevel, adMinLevel);

    GameData::Reset();
    EXPECT_EQ(GameData::BoundEngine(), nullptr);
    EXPECT_EQ(GameData::ServerHost, host);
    EXPECT_EQ(GameData::AdMinLevel, adMinLevel);
    EXPECT_EQ(GameData::Platform, platform);
    EXPECT_EQ(GameData::music, music);
    EXPECT_FALSE(GameData::Init);
    // True again, so that the next start may ask the host.
    EXPECT_TRUE(GameData::canRequest);
    EXPECT_TRUE(GameData::levelScoreAry.empty());
    EXPECT_EQ(GameData::HIGHSCORE, 0);
    EXPECT_FALSE(GameData::GameInterface);
}

// A hint text may be shorter than fifteen entries: the eleven stored ones are used and the last
// four keep their default of 2.
TEST_F(GameDataTest, HintsKeepTheirCountersAndAreUsedOneAtATime) {
    prefs().SetString("HintString", "3|3|3|3|3|3|3|3|3|3|3");   // 11 parts: enough
    GameData::InitGameData();
    EXPECT_EQ(GameData::HintArr, (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2}));
    // The 9 is not stored. The counter of hint 0 drops by one, from 3 to 2, and the whole list of
    // fifteen is written out.
    GameData::SaveHint(0, 9);
    EXPECT_EQ(GameData::HintArr[0], 2);
    EXPECT_EQ(prefs().GetString("HintString"), "2|3|3|3|3|3|3|3|3|3|3|2|2|2|2");

    GameData::Reset();
    GameData::Bind(runner.engine());
    prefs().SetString("HintString", "5|5|5");   // too short: ignored
    GameData::InitGameData();
    EXPECT_EQ(GameData::HintArr, std::vector<int>(15, 2));
}

// --- Faults mended

TEST_F(GameDataTest, MalformedHostTextChangesNothingInMemoryOrInTheStore) {
    // Real progress is stored first, so that any overwrite by the bad texts would be visible.
    prefs().SetString("levelStarString", List({3, 2}));
    prefs().SetString("levelScoreString", List({700, 800}));
    MakeBridge();
    GameData::InitGameData();
    events().clear();

    // Splitting these gives three, one and two entries, all too few to be a list. Each text is
    // refused as a whole, with one log line per call.
    for (const char* text : {"1|2|3", "garbage", "|"}) {
        GameData::LoadGameData("star", text);
        GameData::LoadGameData("score", text);
    }
    EXPECT_EQ(runner.log().Count("LoadGameData=star=Format eror"), 3);
    EXPECT_EQ(runner.log().Count("LoadGameData=score=Format eror"), 3);
    EXPECT_EQ(GameData::getStarOfLevel(1), 3);
    EXPECT_EQ(GameData::getScoreOflevel(2), 800);
    EXPECT_EQ(LevelConfig::unlock_level, 3);
    EXPECT_EQ(prefs().GetString("levelStarString"), List({3, 2}));
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({700, 800}));
    EXPECT_TRUE(events().empty());

    // The next save writes the real progress, not zeros.
    GameData::saveLevelScore(3, 100);
    // Built from the list in memory, so 700 and 800 in the result show that the refused texts did
    // not clear it.
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({700, 800, 100}));
}

// An answer is merged entry by entry, keeping the larger value, so neither side can undo the
// other's progress.
TEST_F(GameDataTest, LateHostAnswerIsMergedWithProgressMadeInThisRun) {
    MakeBridge();
    GameData::InitGameData();   // fresh: asks the host
    // The player finishes levels 1 and 2 before the host answers.
    for (auto [lev, score] : {std::pair{1, 500}, std::pair{2, 700}}) {
        // Zero stars on purpose: the host's star list is then at least as good in every entry,
        // which matters for the events checked at the end.
        GameData::SaveLevelStar(lev, 0);
        GameData::saveLevelScore(lev, score);
    }
    ASSERT_EQ(LevelConfig::unlock_level, 3);
    events().clear();

    // The host's copy: better on level 2, level 1 worse, level 4 reached, stars on 1.
    GameData::LoadGameData("star", List({2, 0, 1, 1}));
    // Against the local 500, 700, 0, 0 this merges to 500, 900, 300, 400. The last scored level is
    // now 4, so level 5 opens.
    GameData::LoadGameData("score", List({100, 900, 300, 400}));

    EXPECT_EQ(GameData::levelScoreAry[0], 500);
    EXPECT_EQ(GameData::levelScoreAry[1], 900);
    EXPECT_EQ(GameData::levelStarAry[0], 2);
    EXPECT_EQ(LevelConfig::unlock_level, 5);
    EXPECT_EQ(LevelConfig::current_level, 5);
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({500, 900, 300, 400}));
    // The merged stars equal what the host sent, so they are stored but not sent back; the event
    // list below holds the scores alone.
    EXPECT_EQ(prefs().GetString("levelStarString"), List({2, 0, 1, 1}));
    // The host's copy was behind on the scores: it gets the merged list.
    EXPECT_EQ(events(), (Events{{"SaveScoreString", List({500, 900, 300, 400})}}));
}

// Levels finished with 0 points leave no trace in the score list. Judged by the host's text alone,
// level 2 would be the open one, so the merge has to keep the higher unlock state already reached.
TEST_F(GameDataTest, HostAnswerNeverLowersTheUnlockState) {
    GameData::InitGameData();
    for (int lev = 1; lev <= 4; ++lev) GameData::SaveLevelStar(lev, 0);   // scored 0 each
    ASSERT_EQ(LevelConfig::unlock_level, 5);
    GameData::LoadGameData("score", List({100}));   // the host only knew level 1
    EXPECT_EQ(LevelConfig::unlock_level, 5);
}

TEST_F(GameDataTest, HostAnswerOfAFreshInstallRestoresTheProgress) {
    MakeBridge();
    GameData::InitGameData();
    // Answers are queued under the name of the bridge's callback and delivered by the next Step,
    // so the bridge has to exist and nothing has changed before that call.
    runner.engine().PostHostAnswer("LoadStarDataCallBack", List({1, 2, 3}));
    runner.engine().PostHostAnswer("LoadScoreDataCallBack", List({10, 20, 30, 40, 50}));
    runner.Step();
    EXPECT_EQ(GameData::getStarOfLevel(3), 3);
    EXPECT_EQ(GameData::getScoreOflevel(5), 50);
    EXPECT_EQ(LevelConfig::unlock_level, 6);
    EXPECT_EQ(LevelConfig::current_level, 6);
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({10, 20, 30, 40, 50}));
    EXPECT_EQ(prefs().GetString("levelStarString"), List({1, 2, 3}));
}

// Before InitGameData the lists in memory are empty. Merging into them and saving would replace
// 700 and 800 with the host's ones.
TEST_F(GameDataTest, AnAnswerBeforeTheProgressIsLoadedLeavesTheStoreAlone) {
    prefs().SetString("levelScoreString", List({700, 800}));
    GameData::LoadGameData("score", List({1, 1, 1}));
    GameData::LoadGameData("star", List({1, 1, 1}));
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({700, 800}));
    EXPECT_FALSE(prefs().HasKey("levelStarString"));
    EXPECT_EQ(runner.log().Count("progress not loaded yet; answer ignored"), 2);
    GameData::InitGameData();
    EXPECT_EQ(GameData::getScoreOflevel(2), 800);
    // The early answers are dropped, not kept for later: a merged score on level 3 would have
    // opened level 4.
    EXPECT_EQ(LevelConfig::unlock_level, 3);
}

// A bad entry costs only itself, and the entries after it keep their places. "x", "4.5" and the
// empty entry all read as 0, and the log names the first by its position counted from 1 and gives
// the number of others.
TEST_F(GameDataTest, EntriesThatAreNotNumbersReadAsZeroWithOneLogLine) {
    prefs().SetString("levelScoreString", "100|x|300|4.5||600|0|0");
    prefs().SetString("levelStarString", "1|2|3|three|2|1");
    GameData::InitGameData();
    EXPECT_EQ((std::vector<int>(GameData::levelScoreAry.begin(), GameData::levelScoreAry.begin() + 7)),
              (std::vector<int>{100, 0, 300, 0, 0, 600, 0}));
    EXPECT_EQ(GameData::getStarOfLevel(4), 0);
    EXPECT_EQ(GameData::getStarOfLevel(5), 2);
    // Level 6 with 600 is the last one scored, in spite of the unreadable entries before it.
    EXPECT_EQ(LevelConfig::unlock_level, 7);
    EXPECT_EQ(runner.log().Count("levelScoreString: entry 2 \"x\" is not a number (and 2 more); read as 0"), 1);
    EXPECT_EQ(runner.log().Count("levelStarString: entry 4 \"three\" is not a number; read as 0"), 1);

    // From the host, too; control characters never reach the log as such.
    GameData::LoadGameData("score", "1|2|3|\n{evil}|5|6");
    // Level 5 had 0 in the store, so the host's 5 wins the merge.
    EXPECT_EQ(GameData::getScoreOflevel(5), 5);
    EXPECT_EQ(runner.log().Count("LoadGameData=score: entry 4 \"?{evil}\" is not a number; read as 0"), 1);
}

// Stored values are read into their range, never wrapped: the extremes a
// valid preference file can hold reach no overflow (UBSan runs these).
TEST_F(GameDataTest, StoredValuesAreReadIntoTheirRange) {
    // The lowest and highest int values. Scores are held to 0 ... 9999999, stars to 0 ... 3 and
    // hints to 0 ... kMaxHint, each value moving to the nearer end.
    prefs().SetString("levelScoreString", "-2147483648|2147483647|300|0|0|0");
    prefs().SetString("levelStarString", "-2147483648|2147483647|2|0|0|0");
    prefs().SetString("HintString", "-2147483648|2147483647|1|2|2|2|2|2|2|2|2|2|2|2|2");
    prefs().SetInt("logTime", 2147483647);
    GameData::InitGameData();
    EXPECT_EQ(GameData::getScoreOflevel(1), 0);
    EXPECT_EQ(GameData::getScoreOflevel(2), GameData::kMaxLevelScore);
    EXPECT_EQ(GameData::getStarOfLevel(1), 0);
    EXPECT_EQ(GameData::getStarOfLevel(2), GameData::kMaxStars);
    EXPECT_EQ(GameData::HintArr[0], 0);
    EXPECT_EQ(GameData::HintArr[1], GameData::kMaxHint);
    EXPECT_EQ(GameData::logTime, 2147483647);   // the counter stops at the top
    EXPECT_EQ(prefs().GetInt("logTime"), 2147483647);
    // 0 + 9999999 + 300; the sum is taken after the entries are brought into range.
    EXPECT_EQ(GameData::getHighScore(), GameData::kMaxLevelScore + 300);
    EXPECT_EQ(LevelConfig::unlock_level, 4);
    EXPECT_EQ(runner.log().Count("levelScoreString: entry 1 \"-2147483648\" is outside 0 ... 9999999 (and 1 more); "
                                 "read as the nearest end"), 1);
    EXPECT_EQ(runner.log().Count("levelStarString: entry 1 \"-2147483648\" is outside 0 ... 3"), 1);

    // Every level at the top still sums within range, and a host text is held to it too.
    GameData::LoadGameData("score", std::string(FlowFixture::List(std::vector<int>(78, 2147483647))));
    // 78 x 9999999 = 779999922, which fits in an int; raising the limit per level or the number of
    // levels has to keep it so.
    EXPECT_EQ(GameData::getHighScore(), 78 * GameData::kMaxLevelScore);
    GameData::saveLevelScore(3, 2147483647);
    EXPECT_EQ(GameData::getScoreOflevel(3), GameData::kMaxLevelScore);
}

// The score text written to the log at start is the stored text with its
// control bytes shown as '?': a stored newline cannot forge a log line.
TEST_F(GameDataTest, TheStoredScoreTextReachesTheLogEscaped) {
    // The newline and the escape character sit in the sixth entry, so they could reach the log
    // through the printed text and through the message about an unreadable entry. The loop below
    // therefore checks all lines, not just the expected one.
    prefs().SetString("levelScoreString", "1|2|3|4|5|6\nhost pipe: forged line\x1b[2J");
    GameData::InitGameData();
    EXPECT_TRUE(runner.log().Contains("1|2|3|4|5|6?host pipe: forged line?[2J"));
    for (const std::string& line : runner.log().lines)
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
}

// Host texts of one kind that arrive together become one text that keeps
// what each of them would have kept.
TEST(GameDataMerge, WaitingHostTextsMergeWithoutLosingProgress) {
    // The larger value wins in each place, and the longer text sets the length, so the seventh
    // entry, 9, survives.
    EXPECT_EQ(GameData::MergeListTexts("1|0|5|0|0|0", "0|2|3|0|0|0|9"), "1|2|5|0|0|0|9");
    // A text too short to be a list loses to a proper one, whichever side it is on. If both are
    // unusable, the second is returned.
    EXPECT_EQ(GameData::MergeListTexts("1|0|5|0|0|0", "short|list"), "1|0|5|0|0|0");
    EXPECT_EQ(GameData::MergeListTexts("short", "0|2|3|0|0|0"), "0|2|3|0|0|0");
    EXPECT_EQ(GameData::MergeListTexts("a", "b"), "b");
    // "x" and "y" are both unreadable, so the later text's entry stays while the other places
    // merge as usual.
    EXPECT_EQ(GameData::MergeListTexts("x|1|1|1|1|1", "y|0|0|0|0|0"), "y|1|1|1|1|1");
    // Single numbers rather than lists: the larger wins, and an unreadable text loses to a
    // readable one.
    EXPECT_EQ(GameData::MergeScoreTexts("5000", "3000"), "5000");
    EXPECT_EQ(GameData::MergeScoreTexts("5000", "junk"), "5000");
    EXPECT_EQ(GameData::MergeScoreTexts("junk", "3000"), "3000");
}

// Whitespace around the number and one leading sign are accepted; anything else left over refuses
// the whole text. A number too large for an int is refused too, not cut to the limit.
TEST(GameDataParse, DecimalIntegersOnly) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    for (const Case& c : {Case{"0", true, 0}, Case{"1300", true, 1300}, Case{" 42\r\n", true, 42}, Case{"+7", true, 7},
                          Case{"-3", true, -3}, Case{"", false, 0}, Case{"12a", false, 0}, Case{"0x10", false, 0},
                          Case{"1.5", false, 0}, Case{"99999999999", false, 0}, Case{"--1", false, 0}}) {
        // A value that no row expects, so a call that reports success without setting the result
        // is caught.
        int v = -12345;
        EXPECT_EQ(GameData::ParseInt(c.text, v), c.ok) << c.text;
        // What a failed call leaves in v is not checked, so callers should not rely on it.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace

namespace {

// The sound settings keep keys of their own beside the stored progress. A
// stored value outside what the settings allow is logged and the default kept.
TEST_F(GameDataTest, SoundSettingsComeBackFromTheStoreAndBadOnesKeepTheDefaults) {
    // The stored map holds just the keys a row sets; keys left out have to come back as their
    // defaults, both switches on and both volumes 100.
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        bool music, sound;
        int musicVolume, soundVolume;
        const char* logged;   // "" = nothing
    };
    const Case cases[] = {
        {"nothing stored", {}, true, true, 100, 100, ""},
        {"all stored", {{"MusicOn", 0}, {"SoundOn", 1}, {"MusicVolume", 40}, {"SoundVolume", 0}}, false, true, 40, 0, ""},
        {"volume too high", {{"MusicVolume", 250}}, true, true, 100, 100, "MusicVolume=250 is not a volume from 0 to 100; 100 kept"},
        {"negative volume", {{"SoundVolume", -5}}, true, true, 100, 100, "SoundVolume=-5 is not a volume"},
        {"switch not 0 or 1", {{"SoundOn", 7}}, true, true, 100, 100, "SoundOn=7 is neither 0 nor 1; on kept"},
    };
    // The rows share one runner, so the fields, the store and the log are all cleared before each.
    // A key or a log line from the previous row would otherwise spoil the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::Reset();
        runner.prefs().DeleteAll();
        runner.log().lines.clear();
        GameData::Bind(runner.engine());
        for (const auto& [key, value] : c.stored) runner.prefs().SetInt(key, value);
        // Called without InitGameData: the sound settings need a bound engine but not the loaded
        // progress.
        GameData::LoadSoundSettings();
        EXPECT_EQ(GameData::music, c.music);
        EXPECT_EQ(GameData::sound, c.sound);
        EXPECT_EQ(GameData::musicVolume, c.musicVolume);
        EXPECT_EQ(GameData::soundVolume, c.soundVolume);
        // Rows with acceptable values have to load silently, including a volume of 0, which is a
        // valid setting and not a missing one.
        if (*c.logged) EXPECT_TRUE(runner.log().Contains(c.logged)) << c.logged;
        else EXPECT_TRUE(runner.log().lines.empty());
    }
    // Saving writes all four keys; the progress keys are left alone.
    GameData::music = false;
    GameData::soundVolume = 30;
    // Not a list of scores, so any rewrite of the progress would replace it and be noticed.
    runner.prefs().SetString("levelScoreString", "keep");
    GameData::SaveSoundSettings();
    EXPECT_EQ(runner.prefs().GetInt("MusicOn"), 0);
    EXPECT_EQ(runner.prefs().GetInt("SoundVolume"), 30);
    EXPECT_EQ(runner.prefs().GetString("levelScoreString"), "keep");
}

}  // namespace

namespace {

// A win's stars, best score and high score reach the store as one write (a
// kill part-way through cannot keep the stars and lose the score); a second,
// lower win writes the stars it re-saves, again once.
TEST_F(GameDataTest, AWinIsSavedInOneWriteToTheStore) {
    prefs().SetString("levelScoreString", List({100}));
    GameData::InitGameData();
    ASSERT_EQ(LevelConfig::unlock_level, 2);
    // The start writes to the store as well, so the test compares the counter before and after the
    // win.
    const int before = prefs().writes;
    GameData::SaveLevelWin(2, 0, 900);
    EXPECT_EQ(prefs().writes - before, 1);
    EXPECT_EQ(prefs().GetString("levelStarString"), List({}));
    EXPECT_EQ(prefs().GetString("levelScoreString"), List({100, 900}));
    // 100 + 900. One write has carried three keys: stars, scores and high score.
    EXPECT_EQ(prefs().GetInt("HIGHSCORES"), 1000);
    EXPECT_EQ(LevelConfig::unlock_level, 3);
    // The same through the other platform's combined save.
    GameData::Platform = GameConfig::IPHONE;
    const int again = prefs().writes;
    GameData::SaveLeveStarAndScore(3, 0, 400);
    EXPECT_EQ(prefs().writes - again, 1);
    // 100 + 900 + 400, again in a single write.
    EXPECT_EQ(prefs().GetInt("HIGHSCORES"), 1400);
}

// Stored stars at least as good as the win's (a star list ahead of the score
// list, as a host's copy can leave it) must not keep the next level locked.
TEST_F(GameDataTest, AWinUnlocksTheNextLevelWhateverStarsWereStored) {
    // In each row the win brings no better stars than those stored, so unlocking cannot depend on
    // the star list having changed.
    struct Case {
        const char* name;
        int storedStars, wonStars;
    };
    const Case cases[] = {{"stored 3, won 0", 3, 0}, {"stored 2, won 2", 2, 2}, {"stored 3, won 1", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::Reset();
        LevelConfig::Reset();
        // Without this the 700 points saved by the previous row would start the next one at level
        // 2.
        prefs().DeleteAll();
        GameConfig::init(kLevels);
        GameData::Bind(runner.engine());
        prefs().SetString("levelStarString", List({c.storedStars}));
        GameData::InitGameData();
        // Stored stars open nothing by themselves at the start; the unlock state comes from the
        // scores.
        ASSERT_EQ(LevelConfig::unlock_level, 1);
        GameData::SaveLevelWin(1, c.wonStars, 700);
        EXPECT_EQ(LevelConfig::unlock_level, 2);
        EXPECT_EQ(LevelConfig::current_level, 2);
        EXPECT_EQ(LevelConfig::before_level, 1);
        // The better stars from the store stay, even though the win still counts for unlocking.
        EXPECT_EQ(GameData::getStarOfLevel(1), c.storedStars);
        // And after a restart, from what was stored.
        GameData::Reset();
        LevelConfig::Reset();
        GameConfig::init(kLevels);
        GameData::Bind(runner.engine());
        GameData::InitGameData();
        // This time it follows from the stored score of 700.
        EXPECT_EQ(LevelConfig::unlock_level, 2);
    }
}

// A stored list far longer than the levels (a valid but huge text) is cut
// on read with one line; the levels it covers are read as usual.
TEST_F(GameDataTest, AHugeStoredListIsCutOnReadWithALine) {
    std::string huge;
    huge.reserve(4 << 20);
    // Adds 2097152 entries of "7" with a bar before all but the first, which makes 4194303
    // characters, one short of 4096 KB. The log rounds that down to 4095 KB.
    for (int i = 0; i < (2 << 20); ++i) huge += i ? "|7" : "7";
    prefs().SetString("levelScoreString", huge);
    prefs().SetString("levelStarString", huge);
    GameData::InitGameData();
    EXPECT_EQ(GameData::getScoreOflevel(1), 7);
    EXPECT_EQ(GameData::getScoreOflevel(78), 7);
    // The stored 7 is above the star limit and is brought down to 3, while as a score it stays 7.
    EXPECT_EQ(GameData::getStarOfLevel(78), 3);
    EXPECT_EQ(LevelConfig::unlock_level, 79);
    EXPECT_EQ(runner.log().Count("levelScoreString: stored text of 4095 KB is far longer than a list of levels"), 1);
    EXPECT_EQ(runner.log().Count("levelStarString: stored text of 4095 KB"), 1);
}

}  // namespace
