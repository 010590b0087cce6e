#pragma once
// --- Measuring a level's star points (content/LevelStarTable.h)
// The human player plays the level with seeds 1 ... N; of the won runs'
// points, the median gives two stars and the 85th percentile (nearest rank)
// three, each rounded up to whole tens. A level the player wins fewer than
// kMinWins times keeps 1.5 and 2 times its target, as too few wins measure
// nothing. tools/sim/star-table.sh runs this for every level and writes the
// table; the tools tests run it for a few levels against the table.
#include <string>

namespace sim {

constexpr int kStarSeeds = 20;
constexpr int kMinWins = 5;

struct StarRow {
    std::string level;
    int target = 0;
    int runs = 0;
    int wins = 0;
    int twoStars = 0;
    int threeStars = 0;
};

// Plays `level` with seeds 1 ... seeds.
StarRow MeasureStars(const std::string& level, int seeds = kStarSeeds);

// The row as the generated table writes it (one line, no newline).
std::string FormatStarRow(const StarRow& row);

}  // namespace sim
