#pragma once
// --- What a player must be able to read on a map
// Everything of play (the balls where a track is on screen, the cannons with
// their rings, the holes, the coin places) lies wholly inside the play
// rectangle every screen shape shows: x 50 ... 750, below the header strip
// (y 50) and above the bottom (y 480). A track starts beyond the left, right
// or bottom edge of the page, never from under the header. No cannon, hole,
// coin place or background piece covers a track or another of them.
//
// LayoutFaults lists every breach of a map as one line of text; an empty list
// is a readable map. The map viewer's --check and the content tests run it on
// all 26 maps.
#include <string>
#include <vector>

#include "content/MapGeometry.h"

class baseleveldata;

namespace content {

constexpr double kPlayTop = kHeaderHeight;
constexpr double kPlayBottom = kDesignHeight;
constexpr double kBallRadius = kBallSize / 2;
constexpr double kCannonRing = 43;   // the ring drawn round a cannon's base
constexpr double kHoleRadius = 36;   // the hole's drawing, 80 units across (GameplayTemplates), out to where its rim has half faded
constexpr double kCoinRadius = 24;   // the coin's drawing (48 units across)

// True when a disc of `radius` round p lies wholly inside the play rectangle.
bool DiscInPlay(const MapPoint& p, double radius);

// The waypoint range [first, last] of a track whose balls show: from the
// first waypoint whose ball lies wholly inside the play rectangle to the
// hole (the balls beyond it drop into the hole). first is -1 when the track
// never comes into view.
struct VisibleStretch {
    int first = -1;
    int last = -1;
};
VisibleStretch VisiblePart(const std::vector<MapPoint>& waypoints);

std::vector<std::string> LayoutFaults(const baseleveldata& map, const MapSurvey& survey);

}  // namespace content
