#include "content/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "content/MapGeometry.h"
#include "foundation/Utility.h"

namespace content {

namespace {

// Whether a culvert centred on (x, y) of the map, turned to `heading`, lies
// wholly inside the part of the map every fitted shape shows below the header
// (its rim may touch the header's edge: a track may run just below it).
bool CulvertFits(float x, float y, float heading) {
    const float rad = heading * 0.017453292f;
    const float ax = std::sin(rad), ay = -std::cos(rad);   // along the track
    for (float a : {-0.5f, 0.5f})
        for (float c : {-0.5f, 0.5f}) {
            const float px = x + a * kCulvertLength * ax - c * kCulvertAcross * ay;
            const float py = y + a * kCulvertLength * ay + c * kCulvertAcross * ax;
            if (px < kSafeLeft || px > kSafeRight || py < kHeaderHeight - 3 || py > 481) return false;
        }
    return true;
}

// Whether a ball at (x, y) of the map is wholly where every shape shows it.
bool BallShown(float x, float y) {
    constexpr float r = 18;
    return x >= kSafeLeft + r && x <= kSafeRight - r && y >= kHeaderHeight + r - 4 && y <= 480 - r + 2;
}

}  // namespace

TrackEntry PlaceTrackEntry(const std::vector<TrackPoint>& points, float shift) {
    constexpr int kAhead = 18;
    if (points.size() <= static_cast<size_t>(4 * kAhead)) return {};
    const TrackPoint& start = points.front();
    const float mapX = start.x + shift;
    const float reach = 60;   // the culvert's size and a ball's
    if (mapX < -248 - reach || mapX > 800 + 248 + reach || start.y < -44 - reach || start.y > 480 + 44 + reach) return {};
    // The first place that fits, soon after the track comes into view, so
    // that few of its balls are out of sight; else where it comes into view.
    const int count = static_cast<int>(points.size());
    int inView = -1;
    for (int i = 0; i < count / 2 && inView < 0; ++i)
        if (BallShown(points[static_cast<size_t>(i)].x + shift, points[static_cast<size_t>(i)].y)) inView = i;
    if (inView < 0) return {};
    auto headingAt = [&](int i) {
        const TrackPoint& back = points[static_cast<size_t>(std::max(0, i - kAhead))];
        const TrackPoint& ahead = points[static_cast<size_t>(std::min(count - 1, i + kAhead))];
        return Utility::GetAngle(back.x, back.y, ahead.x, ahead.y);
    };
    int at = -1;
    for (int i = std::max(kAhead, inView - 30); i < std::min(count / 2, inView + 90) && at < 0; ++i)
        if (CulvertFits(points[static_cast<size_t>(i)].x + shift, points[static_cast<size_t>(i)].y, headingAt(i)))
            at = i;
    if (at < 0) at = std::max(kAhead, inView + static_cast<int>(kCulvertLength / 2));
    return {at, headingAt(at)};
}

}  // namespace content
