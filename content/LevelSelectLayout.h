#pragma once
// The level-select map's layout: six pages of a treasure-map road, one entry
// per level in level order (78 in all). An entry is design coordinates
// (800 x 480, y down) joined by "|" and read in pairs x|y: the first pair
// places the level's thumb, every further pair one road point on the way to
// the next level. The last entry of each page is a single pair, since no
// road leaves a page.
#include <string>
#include <vector>

// The pages, built once; LevelConfig's layout table is a copy of this.
const std::vector<std::vector<std::string>>& LevelSelectLayoutPages();
