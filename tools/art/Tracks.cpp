// The tracks come from the game's own map records, read with the same rules
// as the loading screen, so a background always matches its map.
#include "Tracks.h"

#include <cmath>
#include <memory>

#include "content/MapCatalog.h"
#include "content/MapGeometry.h"
#include "content/MapRules.h"
#include "content/TrackEntry.h"
#include "content/baseleveldata.h"
#include "foundation/Utility.h"

namespace art {

namespace {

// A track whose balls come out of a culvert is drawn from the culvert's
// middle on: its cap lies under the culvert, and no stretch of groove leads
// to the culvert from the screen's edge (or starts in the open on a wide
// screen). Waypoint i of the walk lies i + 1 units along the track.
std::vector<TrackPoint> FromCulvert(const std::vector<TrackPoint>& corners) {
    std::vector<content::TrackPoint> narrow;
    for (const TrackPoint& c : corners) narrow.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
    const content::TrackEntry entry = content::PlaceTrackEntry(content::WalkTrack(narrow), 0);
    if (entry.waypoint < 0) return corners;
    double left = entry.waypoint + 1;
    for (size_t i = 1; i < corners.size(); ++i) {
        const double dx = corners[i].x - corners[i - 1].x, dy = corners[i].y - corners[i - 1].y;
        const double length = std::hypot(dx, dy);
        if (length <= 0 || length < left) {
            left -= length;
            continue;
        }
        std::vector<TrackPoint> cut{{corners[i - 1].x + dx * left / length, corners[i - 1].y + dy * left / length}};
        cut.insert(cut.end(), corners.begin() + static_cast<std::ptrdiff_t>(i), corners.end());
        return cut;
    }
    return corners;
}

}  // namespace

std::vector<std::vector<TrackPoint>> TracksFor(int bgIndex) {
    for (std::string_view name : content::MapClassNames()) {
        std::unique_ptr<baseleveldata> map = Utility::GetLevelDataClass(name);
        if (!map || map->bgIndex != bgIndex) continue;
        std::vector<std::vector<TrackPoint>> out;
        for (const auto& track : content::ParseMap(*map).tracks) {
            std::vector<TrackPoint> t;
            for (const auto& p : track) t.push_back({p.x, p.y});
            out.push_back(FromCulvert(t));
        }
        return out;
    }
    return {};
}

}  // namespace art
