// The star table of content/LevelStarTable.h against the tool that makes it:
// a fresh measure of a few levels (a whole regeneration plays 1560 levels,
// too long for a test; tools/sim/star-table.sh does that) gives the rows
// checked in, and every row keeps the table's shape.
#include "play/StarTable.h"

#include <gtest/gtest.h>

#include <string>

#include "content/LevelStarTable.h"
#include "gameplay/Levels.h"

namespace {

TEST(StarTable, AFreshMeasureGivesTheRowsCheckedIn) {
    // A level the player wins every time, one it wins now and then, and a
    // two-track level it seldom wins (which keeps the fallback points).
    for (int id : {0, 7, 12}) {
        const content::LevelStarPoints row = content::LevelStarTable().at(static_cast<size_t>(id));
        SCOPED_TRACE(std::string(row.level));
        const sim::StarRow fresh = sim::MeasureStars(std::string(row.level));
        EXPECT_EQ(fresh.runs, sim::kStarSeeds);
        EXPECT_EQ(fresh.target, row.target);
        EXPECT_EQ(fresh.wins, row.wins);
        EXPECT_EQ(fresh.twoStars, row.twoStars);
        EXPECT_EQ(fresh.threeStars, row.threeStars);
        EXPECT_EQ(sim::FormatStarRow(fresh).find(std::string("\"") + std::string(row.level) + "\""), 9u);
    }
}

TEST(StarTable, HoldsEveryLevelInOrderWithTwoBelowThreeAboveTheTarget) {
    const auto& table = content::LevelStarTable();
    ASSERT_EQ(table.size(), 78u);
    const auto& entries = Levels::Entries();
    ASSERT_EQ(entries.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::string(table[i].level));
        EXPECT_EQ(table[i].level, entries[i].name);
        EXPECT_GE(table[i].twoStars, table[i].target);
        EXPECT_GT(table[i].threeStars, table[i].twoStars);
        EXPECT_LE(table[i].wins, sim::kStarSeeds);
        EXPECT_EQ(table[i].twoStars % 10, 0);
        EXPECT_EQ(table[i].threeStars % 10, 0);
    }
    EXPECT_FALSE(content::StarPointsOf(-1).has_value());
    EXPECT_FALSE(content::StarPointsOf(78).has_value());
    EXPECT_EQ(content::StarPointsOf(77)->level, "15-7");
}

}  // namespace
