#pragma once
// --- Path
// One track's corner points as the map gives them: texts "x,y" in travel
// order, from the start (usually off screen) to the hole.
#include <string>
#include <vector>

#include "content/MapText.h"

class Path {
public:
    std::vector<std::string> points;
    void AddPoint(const std::string& xy) { points.push_back(xy); }
};

// A sampled track point (design units). Chains store their track as these,
// one design unit apart.
using Waypoint = content::TrackPoint;
