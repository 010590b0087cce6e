#pragma once
// Level progress shared by the saved data, the controller and the
// level-select map, and the map's layout table. Level numbers are 1-based
// (level id + 1).
//
// The layout itself is level content (content/LevelSelectLayout.h); this
// library sits below it, so the controller hands the table in:
//     LevelConfig::init(LevelSelectLayoutPages());
// The progress fields are computed by GameData.
#include <string>
#include <vector>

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

    // The level-select layout: 6 pages, each a list of entry texts, one per
    // level in level order ("x|y|x|y..." in design units: the level's thumb,
    // then the road points towards the next level). Empty until init().
    static inline std::vector<std::vector<std::string>> map;

    // Rebuilds the layout table from the level-select content; at every
    // controller start, after GameConfig::init.
    static void init(const std::vector<std::vector<std::string>>& pages) { map = pages; }

    // Back to the values at process start (tests).
    static void Reset() {
        total_level = 0;
        unlock_level = -1;
        before_level = -1;
        current_level = -1;
        map.clear();
    }
};
