#pragma once
// --- The culvert a track's balls come out of
// A track that starts where some screen shape shows its start comes out of a
// culvert. The culvert sits where the whole of it is inside the part of the
// map that every shape shows below the header, and the balls behind its
// middle are not drawn: at no shape does a ball come out of nothing, from
// under the header or out of a culvert cut by the screen's edge. (A start
// beyond every shape needs none.) The level places the culvert by this, and
// the background's groove starts under it.
#include <vector>

#include "content/MapText.h"

namespace content {

// The culvert's footprint in design units: along the track, and across it
// (a ball's 40 and the rims).
constexpr float kCulvertLength = 60, kCulvertAcross = 46;

struct TrackEntry {
    int waypoint = -1;    // the culvert's middle; -1: the track needs none
    float heading = 0;    // the track's bearing there, in degrees
};

// `points` are the track's waypoints as its chain holds them (WalkTrack's),
// `shift` what turns their x into map x.
TrackEntry PlaceTrackEntry(const std::vector<TrackPoint>& points, float shift);

}  // namespace content
