/*
 * Turns the texts of a map record into checked lists and walks the tracks into waypoints. ParseMap
 * passes one ParsedMap through the readers for paths, cannons and coins, which append what passes
 * their checks and count entries as they go, and then reads the background position itself. The
 * corners it yields go through SampleTrack, which hands them to WalkTrack in single precision. The
 * places along a track are worked out from the resulting waypoint count alone.
 */
#include "content/MapRules.h"

#include <algorithm>
#include <cmath>

#include "content/baseleveldata.h"
#include "foundation/Utility.h"
#include "platform/Files.h"

namespace content {
namespace {

// The default MapLog is empty, and calling an empty std::function throws, so the test lets callers
// leave the log out.
void Say(const MapLog& log, const std::string& line) {
    if (log) log(line);
}

// The numbers are read as floats and then widened, so casting them back to float later gives
// exactly the same values.
std::optional<MapPoint> ReadPoint(std::string_view text) {
    float x = 0, y = 0;
    if (!MapText::ParsePoint(text, x, y)) return std::nullopt;
    return MapPoint{x, y};
}

// Map text in a log line: control bytes as '?', cut short.
std::string Shown(std::string_view text) { return platform::Printable(text, 48); }

const char* const kOutside = " lies outside -10000 ... 10000";

double Length(const std::vector<MapPoint>& corners) {
    double total = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        total += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    return total;
}

}  // namespace

// --- Reading the texts
namespace {

void ReadPaths(const std::string& text, const std::string& mapName, const MapLog& log, ParsedMap& parsed) {
    // An empty text is one empty entry, as the game reads it (and logs it).
    for (std::string_view entry : MapText::Split(text, '|')) {
        ++parsed.pathEntries;
        const auto fields = MapText::Split(entry, ',');
        int track = 0;
        // Split gives at least one field, so fields[0] exists even for an empty entry. This check
        // comes before the field count: "a,1" is logged, while "0,1" is counted as skipped without
        // a line.
        if (!MapText::ParseInt(fields[0], track)) {
            Say(log, "map " + mapName + ": path entry \"" + Shown(entry) + "\" has no track number; skipped");
            ++parsed.skippedPathEntries;
            continue;
        }
        if (fields.size() != 3) {
            ++parsed.skippedPathEntries;
            continue;
        }
        // A number equal to the count of tracks so far is allowed, as it opens the next one. With
        // tracks 0 and 1 begun, 2 is accepted and 3 is refused.
        if (track < 0 || track >= kMaxTracks || track > static_cast<int>(parsed.tracks.size())) {
            Say(log, "map " + mapName + ": path entry \"" + Shown(entry) + "\" names track " +
                         std::to_string(track) + " out of order; skipped");
            parsed.trackOrderOk = false;
            ++parsed.skippedPathEntries;
            continue;
        }
        // The track is opened before its corner is checked, so a bad first corner does not put the
        // following track numbers out of order. Both lists grow together to keep their indices
        // matched.
        if (track == static_cast<int>(parsed.tracks.size())) {
            parsed.tracks.emplace_back();
            parsed.cornerTexts.emplace_back();
        }
        const std::string corner = std::string(fields[1]) + "," + std::string(fields[2]);
        const auto point = ReadPoint(corner);
        if (!point || !MapText::InBounds(static_cast<float>(point->x), static_cast<float>(point->y))) {
            Say(log, "map track " + std::to_string(track) + ": corner point \"" + Shown(corner) + "\"" +
                         (point ? kOutside : " is not two numbers") + "; skipped");
            ++parsed.skippedPathEntries;
            continue;
        }
        parsed.tracks[static_cast<size_t>(track)].push_back(*point);
        parsed.cornerTexts[static_cast<size_t>(track)].push_back(corner);
    }
    // A track far longer than any map's would cost the walk gigabytes.
    for (size_t i = 0; i < parsed.tracks.size(); ++i) {
        const double length = Length(parsed.tracks[i]);
        if (length <= MapText::kMaxTrackLength) continue;
        Say(log, "map track " + std::to_string(i) + ": " + std::to_string(static_cast<long long>(length)) +
                     " units long, more than 100000; the track stays empty");
        // The corners are cleared but the track keeps its slot, as removing it would renumber the
        // tracks after it. The corners dropped here are added to the skipped count.
        parsed.skippedPathEntries += static_cast<int>(parsed.tracks[i].size());
        parsed.tracks[i].clear();
        parsed.cornerTexts[i].clear();
    }
}

void ReadCannons(const std::string& text, const MapLog& log, ParsedMap& parsed) {
    const auto entries = MapText::Split(text, '|');
    // One slot per entry, so with three entries the valid indices are 0 to 2. An empty text still
    // gives one entry, which fails the checks below and counts as bad.
    std::vector<std::optional<MapCannon>> slots(entries.size());
    for (std::string_view entry : entries) {
        ++parsed.cannonEntries;
        const auto f = MapText::Split(entry, ',');
        float x = 0, y = 0, rotation = 0;
        int index = -1;
        // The order of the tests matters: the field count comes before the fields are used, and
        // the index range before the slot is looked at. A second entry for a taken index is
        // refused and the first one stays.
        if (f.size() != 4 || !MapText::ParseNumber(f[0], x) || !MapText::ParseNumber(f[1], y) ||
            !MapText::ParseNumber(f[2], rotation) || !MapText::InBounds(x, y) ||
            std::fabs(rotation) > MapText::kMaxRotation || !MapText::ParseInt(f[3], index) || index < 0 ||
            index >= static_cast<int>(slots.size()) || slots[static_cast<size_t>(index)]) {
            Say(log, "cannons Point Error================");
            ++parsed.badCannonEntries;
            parsed.cannonIndicesOk = false;
            continue;
        }
        slots[static_cast<size_t>(index)] = MapCannon{x, y, rotation, index};
    }
    // Gaps close up here. If index 1 is absent, the cannons with index 0 and 2 end up at positions
    // 0 and 1, so use the index member and not the position to identify a cannon.
    for (const auto& slot : slots) {
        if (slot) parsed.cannons.push_back(*slot);
        else parsed.cannonIndicesOk = false;
    }
}

void ReadCoins(const std::string& text, const std::string& mapName, const MapLog& log, ParsedMap& parsed) {
    // Without this return, Split would turn an empty text into one empty entry and coinEntries
    // would be 1 for a map without coins.
    if (text.empty()) return;
    for (std::string_view entry : MapText::Split(text, '|')) {
        ++parsed.coinEntries;
        const auto coin = ReadPoint(entry);
        // A malformed coin is dropped without a log line, but it has been counted, so coinEntries
        // can exceed the number of coins.
        if (!coin) continue;
        if (MapText::InBounds(static_cast<float>(coin->x), static_cast<float>(coin->y))) parsed.coins.push_back(*coin);
        else Say(log, "map " + mapName + ": coin place \"" + Shown(entry) + "\"" + kOutside + "; skipped");
    }
}

}  // namespace

ParsedMap ParseMap(const baseleveldata& map, std::string_view name, const MapLog& log) {
    ParsedMap parsed;
    const std::string mapName(name);
    ReadPaths(map.paths, mapName, log, parsed);
    ReadCannons(map.cannons, log, parsed);
    ReadCoins(map.coins, std::string(name), log, parsed);
    parsed.bgPos = ReadPoint(map.bgPos);
    if (parsed.bgPos && !MapText::InBounds(static_cast<float>(parsed.bgPos->x), static_cast<float>(parsed.bgPos->y))) {
        Say(log, "map " + std::string(name) + ": background position \"" + Shown(map.bgPos) + "\"" + kOutside +
                     "; ignored");
        parsed.bgPos.reset();
    }
    return parsed;
}

// --- Sampling
std::vector<TrackPoint> WalkTrack(const std::vector<TrackPoint>& corners) {
    std::vector<TrackPoint> points;
    if (corners.size() < 2) return points;
    // Checked before the reserve below, which would otherwise ask for memory in proportion to the
    // length.
    if (MapText::PolylineLength(corners) > MapText::kMaxTrackLength) return points;
    points.reserve(static_cast<size_t>(MapText::PolylineLength(corners)) + 8);
    float x = corners[0].x, y = corners[0].y;
    size_t k = 1;
    float heading = Utility::GetAngle(x, y, corners[1].x, corners[1].y);
    // The walk cannot take more steps than the track is long, plus a turn's
    // worth per corner; the bound only guards against a corner never reached.
    const double length = MapText::PolylineLength(corners);
    // Two corners 300 units apart allow 600 + 16 + 16 = 632 steps, well over the roughly 300
    // needed.
    const long limit = static_cast<long>(std::min(length * 2, 1e8)) + 8 * static_cast<long>(corners.size()) + 16;
    constexpr float kRad = 0.017453292f;
    for (long step = 0; step < limit; ++step) {
        if (Utility::md(x, y, corners[k].x, corners[k].y) <= 1) {
            // Stops before another step is taken, so no waypoint is added after the last corner is
            // reached.
            if (k >= corners.size() - 1) break;
            k += 1;
            // The heading is set at a corner and kept until the next one. At most one corner is
            // passed per step, even when several lie close together.
            if (x != corners[k].x || y != corners[k].y) heading = Utility::GetAngle(x, y, corners[k].x, corners[k].y);
        }
        // Sine and cosine of one angle make a step of length one. Heading 0 moves up, hence the
        // minus for y, and 90 moves right.
        x += std::sin(heading * kRad);
        y -= std::cos(heading * kRad);
        points.push_back({x, y});
    }
    return points;
}

std::vector<MapPoint> SampleTrack(const std::vector<MapPoint>& corners) {
    std::vector<TrackPoint> narrow;
    narrow.reserve(corners.size());
    for (const MapPoint& c : corners) narrow.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
    std::vector<MapPoint> points;
    const auto walked = WalkTrack(narrow);
    points.reserve(walked.size());
    for (const TrackPoint& p : walked) points.push_back({p.x, p.y});
    return points;
}

// --- Places along a track
int HoleIndex(int waypointCount) { return waypointCount >= 25 ? waypointCount - 25 : -1; }

std::vector<int> IntroArrowIndices(int waypointCount) {
    std::vector<int> indices;
    // For 200 waypoints this gives 135 and 85, and stops at 35. Below 115 waypoints the list is
    // empty.
    for (int a = waypointCount - 65; a >= 50; a -= 50) indices.push_back(a);
    return indices;
}

}  // namespace content
