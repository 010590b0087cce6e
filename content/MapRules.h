#pragma once
// --- The rules of a map record
// The one reading of a map's texts and the one walk of its tracks. The
// loading screen builds a level from these, and the map viewer, the
// simulator's figures, the art baker and the content tests measure the same
// numbers, so a check of the content is a check of what the game plays.
//
// --- Sections: reading the texts, sampling, places along a track.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/MapText.h"

class baseleveldata;

namespace content {

struct MapPoint {
    double x = 0;
    double y = 0;
};

struct MapCannon {
    double x = 0;
    double y = 0;
    double rotation = 0;
    int index = 0;
};

// --- Reading the texts
// Entries that break the format are dropped one by one and the rest of the
// map is used:
//  - paths: "track,x,y". The track number must read as an integer (else the
//    entry is logged and skipped); entries without exactly three fields are
//    skipped; a track number below 0, above kMaxTracks - 1, or first met
//    before every lower one is logged as out of order and skipped; a corner
//    whose x or y does not read is logged and skipped (its track still counts
//    as begun).
//  - cannons: "x,y,rotation,index", placed in index order; a wrong shape,
//    numbers that do not read, or an index outside 0 ... entries - 1 or
//    already taken is logged ("cannons Point Error================").
//  - coins: "x,y"; other shapes are skipped.
//  - bgPos: used only as exactly "x,y".
//  - bounds (MapText.h): a corner, cannon, coin place or background outside
//    -10000 ... 10000, or a cannon turned more than 3600 degrees, is logged
//    and skipped; a track longer than 100000 units is logged and left empty.
// Numbers are read as the game holds them (single precision), so the values
// here are exactly the game's.
constexpr int kMaxTracks = 4;

struct ParsedMap {
    std::vector<std::vector<MapPoint>> tracks;       // corner points, by track number
    std::vector<std::vector<std::string>> cornerTexts;  // the same corners as written ("x,y")
    int pathEntries = 0;
    int skippedPathEntries = 0;
    bool trackOrderOk = true;                        // track numbers first met as 0, 1, 2 ...

    std::vector<MapCannon> cannons;                  // in index order
    int cannonEntries = 0;
    int badCannonEntries = 0;
    bool cannonIndicesOk = true;                     // every index 0 ... entries - 1 exactly once

    std::vector<MapPoint> coins;                     // well-formed coin places, in order
    int coinEntries = 0;

    std::optional<MapPoint> bgPos;
};

// Receives one line per dropped entry, worded as the game's log has it.
using MapLog = std::function<void(const std::string& line)>;

// `name` is the map's name as the log lines give it.
ParsedMap ParseMap(const baseleveldata& map, std::string_view name = {}, const MapLog& log = {});

// --- Sampling
// The waypoints of a track: a walk of one-unit steps from corner 0 that turns
// towards the next corner once it is within one unit of the current one (a
// corner lying on the current point has no bearing: the walk keeps its
// heading and turns at the next). Waypoint 0 is one unit past corner 0; the
// last lies within a unit of the last corner. Fewer than two corners give no
// waypoints, and so does a track longer than MapText::kMaxTrackLength. The
// walk runs in single precision, as the chains hold it.
std::vector<TrackPoint> WalkTrack(const std::vector<TrackPoint>& corners);
// The same walk for corners read by ParseMap (exact single-precision values),
// as the measures take them.
std::vector<MapPoint> SampleTrack(const std::vector<MapPoint>& corners);

// --- Places along a track
// Waypoint index of the hole: 25 waypoints before the end (-1 if too short).
int HoleIndex(int waypointCount);

// Waypoint indices of the intro marker groups, from the hole end backwards:
// N - 65, N - 115, ... while at least 50.
std::vector<int> IntroArrowIndices(int waypointCount);

}  // namespace content
