#pragma once
// Level progress shared by the saved data, the controller and the
// level-select map. Level numbers are 1-based (level id + 1).
//
// The level-select layout table that goes with these fields is level content
// and lives with the level-select data (content/LevelSelectLayout.h); this
// class holds only the progress, which GameData computes.

struct LevelConfig {
    // Number of levels; set at every start from the level table (78).
    static inline int total_level = 0;
    // Highest unlocked level number; -1 = not yet computed. Level L is
    // playable when L <= unlock_level. After the last level is completed it is
    // total_level + 1. It only ever rises.
    static inline int unlock_level = -1;
    // The level just completed, from which the map walks its marker to
    // current_level; -1 = none. The map sets it to current_level after the walk.
    static inline int before_level = -1;
    // The level the map centres on and marks as "you are here".
    static inline int current_level = -1;

    // Back to the values at process start (tests).
    static void Reset() {
        total_level = 0;
        unlock_level = -1;
        before_level = -1;
        current_level = -1;
    }
};
