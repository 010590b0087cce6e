#pragma once
// --- Reading the map texts
// The small text rules of the map records, shared by every reader of them
// (the loading screen, the chains, the map viewer, the simulator, the art
// baker): fields split at "," and entries at "|", numbers read strictly (the
// whole field, finite; surrounding blanks and a leading '+' allowed), and the
// horizontal shift that keeps map content centred on narrow screens.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace content {

// A point of a track in design units, as the chains keep them: corners as the
// map gives them, and the sampled waypoints one unit apart.
struct TrackPoint {
    float x = 0;
    float y = 0;
};

}  // namespace content

namespace MapText {

// Bounds of what a map may hold: design coordinates (tracks, cannons, coin
// places, background) within -kMaxCoordinate ... kMaxCoordinate, tracks of at
// most kMaxTrackLength design units (the longest built-in track is under
// 4,000), cannon rotations within -kMaxRotation ... kMaxRotation degrees.
// The loader skips what lies outside, with a log line.
constexpr float kMaxCoordinate = 10000;
constexpr float kMaxTrackLength = 100000;
constexpr float kMaxRotation = 3600;
bool InBounds(float x, float y);

// Splits at a separator; an empty text gives one empty field, as the maps expect.
using platform::Split;
// The whole field as a finite number (surrounding blanks allowed).
bool ParseNumber(std::string_view field, float& out);
bool ParseInt(std::string_view field, int& out);
// "x,y" as two numbers.
bool ParsePoint(std::string_view text, float& x, float& y);
// x and y joined by "," in the shortest decimal form ("578,79", "100.2,503.5").
std::string FormatPoint(float x, float y);
std::string FormatNumber(float v);
// 100 x ScreenAdaptation::clip_width: how far map content moves left.
float ClipShift();
float PolylineLength(const std::vector<content::TrackPoint>& corners);

}  // namespace MapText
