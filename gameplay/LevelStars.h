#pragma once
// --- Stars for a won level
// One star for winning, a second for ending with at least twice the level's
// score target, a third for three times the target. Points keep coming after
// the target (the balls still on the tracks burst, the end-of-level walk pays
// for every step from the last burst to the hole), so the stars reward
// combos, chains, coins and a clean finish far from the hole.
//
// Each level has points of its own for the second and third star, measured
// from how a person plays it (content/LevelStarTable.h); the twice and three
// times the target rule stands only for a level missing from that table.
// A win in a calm try (the chains at three quarters of their speed, offered
// after three losses in a row) earns one star at most.
//
// The level-complete save keeps the higher of the stored and the new count.
#include "content/LevelStarTable.h"

namespace LevelStars {

inline constexpr int kTwoStarTimes = 2;     // points >= 2 x target: two stars
inline constexpr int kThreeStarTimes = 3;   // points >= 3 x target: three stars

// Stars (1 ... 3) for a won level with `points` against a score target of
// `target` (a target of 0 or less gives one star).
constexpr int ForWin(long long points, long long target) {
    if (target <= 0) return 1;
    if (points >= kThreeStarTimes * target) return 3;
    if (points >= kTwoStarTimes * target) return 2;
    return 1;
}

// Stars for a won level of id `levelId` (0 ... 77) by its row of the star
// table; `calm` caps a calm try's win at one star.
inline int ForLevel(long long points, long long target, int levelId, bool calm = false) {
    if (calm) return 1;
    const auto row = content::StarPointsOf(levelId);
    if (!row) return ForWin(points, target);
    if (points >= row->threeStars) return 3;
    if (points >= row->twoStars) return 2;
    return 1;
}

}  // namespace LevelStars
