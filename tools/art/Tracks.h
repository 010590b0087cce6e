#pragma once
// --- Track shapes for the backgrounds
// The corner points of every track of the map whose background is bgIndex,
// in design units, so the background can show the groove the balls roll in
// (from the culvert on, for a track that comes out of one).
#include <vector>

namespace art {

struct TrackPoint {
    double x = 0, y = 0;
};

// Empty when the map is unknown to the baker.
std::vector<std::vector<TrackPoint>> TracksFor(int bgIndex);

}  // namespace art
