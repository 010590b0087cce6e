#pragma once
// --- One entry of the level-select layout
// Design coordinates (800 x 480, y down) joined by "|" and read in pairs
// x|y: the first pair places the level's thumb, every further pair one road
// point on the way to the next level (the entries: content/LevelSelectLayout.h).
// The level-select map and the map viewer both read entries through here.
#include <string_view>
#include <vector>

struct LayoutPoint {
    float x = 0, y = 0;
};

// The entry's points in order into `out` (cleared first). A lone number at
// the end is ignored. A pair that is not two numbers (blanks around them
// allowed) ends the reading: false, with the points before it in `out`.
bool ReadLayoutEntry(std::string_view entry, std::vector<LayoutPoint>& out);
