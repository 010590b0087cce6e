// The level table: 78 levels, their maps and difficulty.
#include "gameplay/Levels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameplayFixture.h"

// Checks the level table on its own and then through a running page. The first tests build Levels
// directly and compare names, ids, score targets and the settings InitLevel writes into a Level
// with numbers fixed here. The last two walk the whole table, creating a page for each entry in a
// fresh headless run and waiting until the level reports itself loaded. One of them substitutes a
// small map to see which name is requested, the other loads the real map and lets it play.
TEST(Levels, NamesIdsAndStages) {
    Levels table;
    ASSERT_EQ(table.levelList.size(), 78u);
    EXPECT_EQ(table.GetLevelId("1-1"), 0);
    // -1 is the answer for a name outside the table, whether the stage is missing (16-1) or the
    // stage exists but is shorter (stage 1 ends at 1-4).
    EXPECT_EQ(table.GetLevelId("6-1"), 20);
    // Ids count straight through the stages: five stages of 4, four of 5, four of 6 and two of 7
    // make 78, so the last id is 77.
    EXPECT_EQ(table.GetLevelId("15-7"), 77);
    EXPECT_EQ(table.GetLevelId("16-1"), -1);
    EXPECT_EQ(table.GetLevelId("1-5"), -1);
    ASSERT_EQ(table.stageList.size(), 15u);
    EXPECT_EQ(table.stageList[0], "1,2,3,4");
    EXPECT_EQ(table.stageList[5], "1,2,3,4,5");
    EXPECT_EQ(table.stageList[9], "1,2,3,4,5,6");
    EXPECT_EQ(table.stageList[14], "1,2,3,4,5,6,7");
    EXPECT_EQ(Levels::Entries().size(), 78u);
    // An id is a position in the list, so both lists must keep the same order; a level inserted in
    // only one would shift the names after it.
    for (size_t i = 0; i < Levels::Entries().size(); ++i)
        EXPECT_EQ(Levels::Entries()[i].name, table.levelList[i]);
    EXPECT_EQ(Levels::Maps().size(), 26u);
    for (const auto& e : Levels::Entries()) EXPECT_NE(Levels::FindMap(e.map), nullptr) << e.name;
}

TEST(Levels, ScoreTargetsAreTheMapDefaultRaised) {
    // The balanced score target of every level.
    const std::map<std::string, float> expected = {
        {"1-1", 1500}, {"1-2", 2000}, {"1-3", 2000}, {"1-4", 2000}, {"2-1", 2000}, {"2-2", 1000}, {"2-3", 2000},
        {"2-4", 2000}, {"3-1", 2200}, {"3-2", 2200}, {"3-3", 2200}, {"3-4", 2200}, {"4-1", 2400}, {"4-2", 2400},
        {"4-3", 2400}, {"4-4", 2400}, {"5-1", 2600}, {"5-2", 2600}, {"5-3", 2600}, {"5-4", 2340}, {"6-1", 2800},
        {"6-2", 2800}, {"6-3", 2800}, {"6-4", 2800}, {"6-5", 2800}, {"7-1", 3000}, {"7-2", 3000}, {"7-3", 3000},
        {"7-4", 2250}, {"7-5", 3000}, {"8-1", 3200}, {"8-2", 2880}, {"8-3", 3200}, {"8-4", 3200}, {"8-5", 3200},
        {"9-1", 3400}, {"9-2", 3400}, {"9-3", 1700}, {"9-4", 3400}, {"9-5", 3400}, {"10-1", 3600}, {"10-2", 3600},
        {"10-3", 3600}, {"10-4", 3600}, {"10-5", 3600}, {"10-6", 3600}, {"11-1", 3800}, {"11-2", 3800},
        {"11-3", 3800}, {"11-4", 3800}, {"11-5", 3800}, {"11-6", 3800}, {"12-1", 3800}, {"12-2", 3800},
        {"12-3", 3800}, {"12-4", 3800}, {"12-5", 1900}, {"12-6", 3800}, {"13-1", 3600}, {"13-2", 3800},
        {"13-3", 3800}, {"13-4", 3800}, {"13-5", 2850}, {"13-6", 3420}, {"14-1", 3400}, {"14-2", 3800},
        {"14-3", 3800}, {"14-4", 3800}, {"14-5", 3800}, {"14-6", 3800}, {"14-7", 3200}, {"15-1", 2400},
        {"15-2", 3600}, {"15-3", 3600}, {"15-4", 3600}, {"15-5", 3600}, {"15-6", 3600}, {"15-7", 3600}};
    // A std::map drops a repeated key silently, so the size check catches a level typed twice as
    // well as one left out.
    ASSERT_EQ(expected.size(), 78u);
    // at() throws for a name missing from the expectations instead of inserting a zero target.
    // Levels of one stage may differ: 5-4 needs 2340 where the rest of stage 5 need 2600.
    for (const auto& e : Levels::Entries()) EXPECT_EQ(Levels::StopScoreOf(e), expected.at(std::string(e.name))) << e.name;
}

TEST(Levels, InitLevelSetsMapChainsAndDifficulty) {
    struct Case {
        // Numbered from 1, as in the level name; the Level itself counts from 0.
        int stage, level;
        const char* map;
        size_t chains;
        float stop;
        int colors;
        float speed;
        int odds;
        float pct;
    };
    // Settings belong to the level, not just to its map: ye_death_spiral serves both 1-1 and 13-5,
    // but the target rises from 1500 to 2850, the colors from 4 to 6, and the odds value falls
    // from 6 to 4.
    const Case cases[] = {
        {1, 1, "ye_death_spiral", 1, 1500, 4, 1, 6, 0.5f},
        {3, 3, "bermuda_triangle", 1, 2200, 4, 1, 6, 0.5f},
        {3, 4, "come_about", 1, 2200, 4, 1.25f, 6, 0.5f},
        {5, 4, "trade_winds", 1, 2340, 4, 1.25f, 6, 0.5f},
        {8, 4, "shipping_lanes", 1, 3200, 5, 1.25f, 6, 0.7f},
        {12, 3, "slimey_pete", 1, 3800, 6, 1.5f, 5, 0.5f},
        {13, 5, "ye_death_spiral", 1, 2850, 6, 1.25f, 4, 0.5f},
        {15, 7, "Isthmus_of_Panama", 2, 3600, 6, 1.25f, 4, 0.1f},
    };
    for (const Case& c : cases) {
        // There is no page behind this level, so InitLevel has to work from the two indexes alone.
        Level level(nullptr);
        // InitLevel builds the name from these indexes, so they must be set before the call: stage
        // 15, level 7 becomes 14 and 6, and comes back as "15-7".
        level.stageIndex = c.stage - 1;
        level.levelIndex = c.level - 1;
        Levels table;
        table.InitLevel(level);
        const std::string name = std::to_string(c.stage) + "-" + std::to_string(c.level);
        EXPECT_EQ(level.levelName, name);
        EXPECT_EQ(level.backgroundScreen, c.map) << name;
        ASSERT_EQ(level.ballLines.size(), c.chains) << name;
        EXPECT_EQ(level.stopScore, c.stop) << name;
        EXPECT_EQ(level.numBallColors, c.colors) << name;
        EXPECT_EQ(level.levelMaxSpeed, c.speed) << name;
        EXPECT_EQ(level.levelMinSpeed, 0.5f) << name;
        EXPECT_EQ(level.repeatOdds, c.odds) << name;
        for (size_t i = 0; i < level.ballLines.size(); ++i) {
            // A chain's myIndex must equal its place in ballLines; 15-7, with two chains, is the
            // row that tests more than index 0.
            EXPECT_EQ(level.ballLines[i]->myIndex, static_cast<int>(i));
            EXPECT_EQ(level.ballLines[i]->numBallsStartPct, c.pct) << name;
        }
    }
}

TEST(Levels, UnknownLevelGetsNoMapAndNoChains) {
    Level level(nullptr);
    // Index 15 is one past the last stage and gives the name "16-1". The name is still filled in,
    // while the map name and the chains stay empty.
    level.stageIndex = 15;
    level.levelIndex = 0;
    Levels table;
    table.InitLevel(level);
    EXPECT_EQ(level.levelName, "16-1");
    EXPECT_TRUE(level.backgroundScreen.empty());
    EXPECT_TRUE(level.ballLines.empty());
    EXPECT_EQ(level.numBallColors, 4);
    EXPECT_EQ(level.levelMaxSpeed, 1);
}

TEST(Levels, EveryLevelStartsOnItsMapThroughThePage) {
    // Each level's page asks for its own map by class name.
    for (const auto& e : Levels::Entries()) {
        // Declared before the runner, so the string that the map callback writes to outlives the
        // page holding that callback.
        std::string asked;
        platform::HeadlessRunner run;
        // The substitute map has two tracks because some levels have two chains; a level with one
        // chain ignores the second.
        MainPage& page = MainPage::Create(run.engine(), e.name, [&](std::string_view name) {
            asked = std::string(name);
            return gameplay_test::MakeMap("0,0,240|0,900,240|1,0,300|1,900,300", "400,400,0,0");
        });
        ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5)) << e.name;
        EXPECT_EQ(asked, e.map);
        EXPECT_EQ(page.level->levelId, Levels().GetLevelId(e.name));
        EXPECT_EQ(page.topLevel, page.level->levelId);
        EXPECT_EQ(page.levelName, e.name);
    }
}

TEST(Levels, EveryLevelLoadsItsRealMapAndRuns) {
    for (const auto& e : Levels::Entries()) {
        // A fixed seed makes the random choices the same on each run, so a failure can be
        // repeated.
        platform::HeadlessRunner run(3);
        MainPage& page = MainPage::Create(run.engine(), e.name);
        ASSERT_TRUE(run.RunUntil([&] { return page.level->levelLoaded; }, 5)) << e.name;
        const MapDefaults* map = Levels::FindMap(e.map);
        ASSERT_EQ(page.level->ballLines.size(), static_cast<size_t>(map->chains)) << e.name;
        for (const auto& line : page.level->ballLines) {
            // Waypoints lie one unit apart, so this asks for a track longer than about 1000 units.
            EXPECT_GT(line->points.size(), 1000u) << e.name;
            EXPECT_GT(line->arrows.size(), 10u) << e.name;
        }
        EXPECT_GE(page.level->cannons.size(), 2u) << e.name;
        EXPECT_FALSE(run.log().Contains("cannons Point Error")) << e.name;
        EXPECT_FALSE(run.log().Contains("error===")) << e.name;
        // Long enough for the intros to finish and for balls to be on the track, which the next
        // two checks rely on.
        run.RunFor(8);
        EXPECT_TRUE(page.level->allIntrosDone) << e.name;
        EXPECT_GT(page.level->GetTotalBallCount(), 0) << e.name;
    }
}
