#pragma once
// Geometry of the map records for checking level content: the playability
// measures the content tests, the map preview and level designers use (holes,
// intro marker places, close approaches of tracks, how much of a track a
// cannon can shoot at), taken on the game's own reading and walk of the map
// (MapRules.h).
//
// Everything works in design units (800 x 480, y down) with no screen crop.
//
// --- Sections: sampling, measures, survey.
#include <optional>
#include <string_view>
#include <vector>

#include "content/MapRules.h"

class baseleveldata;

namespace content {

// --- Sampling
// Length of the corner polyline.
double PolylineLength(const std::vector<MapPoint>& corners);

// --- Measures
constexpr double kDesignWidth = 800;
constexpr double kDesignHeight = 480;
constexpr double kHeaderHeight = 50;     // the score strip at the top
constexpr double kBallSize = 36;         // a shot hits a ball this close
constexpr double kCannonReach = 35;      // half the side of a cannon's touch box
// A ball rolling closer than this to a cannon's centre passes under the
// cannon's drawn base (its ring, radius 43, and a ball's radius).
constexpr double kCannonClearance = 43 + kBallSize / 2;
constexpr double kSafeLeft = 50;         // x range a 4:3 screen still shows
constexpr double kSafeRight = 750;

bool InsideArea(const MapPoint& p);
double Distance(const MapPoint& a, const MapPoint& b);

// Bearing from a to b in degrees, 0 up the screen, clockwise.
double Bearing(const MapPoint& a, const MapPoint& b);

// A place where two stretches of track come closer than a ball width: the
// waypoint indices on either side (trackA == trackB for a track meeting
// itself) and the distance there. Stretches within `alongTrackGap` waypoints
// of each other on the same track are neighbours, not an approach.
struct CloseApproach {
    int trackA = 0;
    int indexA = 0;
    int trackB = 0;
    int indexB = 0;
    double distance = 0;
    MapPoint where;
};

// Closest points of every pair of stretches that come within `limit`, one
// entry per separate place (runs of close waypoints are merged).
std::vector<CloseApproach> FindCloseApproaches(const std::vector<std::vector<MapPoint>>& waypoints,
                                               double limit = kBallSize, int alongTrackGap = 80);

// Share (0 ... 1) of the on-screen part of track `track` that a shot from
// `cannon` can reach without first passing within a ball width of another
// on-screen stretch of any track: the straight line from the cannon to the
// target waypoint must stay clear of every waypoint that lies more than two
// balls along the track from the target and before it on the line.
// `step` thins the waypoints for speed (every step-th one is tested).
double PlainViewShare(const std::vector<std::vector<MapPoint>>& waypoints, int track,
                      const MapPoint& cannon, int step = 3);

// Whether the target waypoint of the same measure is in plain view.
bool InPlainView(const std::vector<std::vector<MapPoint>>& waypoints, int track, int index,
                 const MapPoint& cannon, int step = 3);

// The same measure per waypoint: for every step-th waypoint of the track,
// -1 off the screen, 0 hidden, 1 in plain view.
std::vector<signed char> PlainViewFlags(const std::vector<std::vector<MapPoint>>& waypoints, int track,
                                        const MapPoint& cannon, int step = 3);

// --- Survey of a whole map
struct TrackSurvey {
    int corners = 0;
    double length = 0;              // corner polyline
    int waypoints = 0;
    bool startsOutside = false;     // first corner at or beyond the edge of the area
    int entryIndex = -1;            // first waypoint inside the safe box (x 50 ... 750, y 45 ... 462)
    MapPoint lowBound, highBound;   // box of the waypoints from entryIndex to the end
    int holeIndex = -1;
    MapPoint hole;
    std::vector<int> introArrows;   // waypoint indices of the intro arrow groups
};

struct CannonSurvey {
    MapCannon cannon;
    double nearestTrack = 0;        // closest waypoint of any track
    bool onTrack = false;           // nearestTrack < kCannonClearance: balls pass under it
    std::vector<double> plainView;  // share in plain view, per track
    double plainViewAll = 0;        // share of all tracks' on-screen length
};

struct MapSurvey {
    ParsedMap parsed;
    std::vector<std::vector<MapPoint>> waypoints;
    std::vector<TrackSurvey> tracks;
    std::vector<CannonSurvey> cannons;
    std::vector<CloseApproach> approaches;     // closer than a ball width
    double plainViewAnyCannon = 0;             // share in plain view from at least one cannon
    std::vector<double> coinNearestTrack;      // per well-formed coin place
    bool cannonBoxesOverlap = false;
};

MapSurvey SurveyMap(const baseleveldata& map, int viewStep = 3);

}  // namespace content
