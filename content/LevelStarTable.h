#pragma once
// --- The points that earn a won level its second and third star
// Measured, not guessed: the simulator's human player plays every level with
// seeds 1 ... 20, and a level's 2-star points are the median of its winning
// points, its 3-star points their 85th percentile, so that three stars ask
// about as much on every level. The table (LevelStarTable.cpp) is generated
// by tools/sim/star-table.sh; regenerate it after a change to the maps, the
// level table or the game's rules of play.
#include <optional>
#include <string_view>
#include <vector>

namespace content {

struct LevelStarPoints {
    std::string_view level;   // "1-1" ... "15-7", in playing order
    int target = 0;           // the level's score target
    int wins = 0;             // of the 20 runs the points come from
    int twoStars = 0;         // points for two stars (at least the target)
    int threeStars = 0;       // points for three (above twoStars)
};

// All 78 levels, in playing order (index = level id).
const std::vector<LevelStarPoints>& LevelStarTable();

// The row of level id `id` (0 ... 77); none for another id.
std::optional<LevelStarPoints> StarPointsOf(int id);

}  // namespace content
