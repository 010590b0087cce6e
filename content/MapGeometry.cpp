/*
 * Measures how a map plays from its track and cannon geometry. A survey first parses the record,
 * then walks each track into a list of waypoints about one unit apart, and the later measures work
 * on those lists rather than on the corners. Track numbers and waypoint indices therefore mean the
 * same thing in every result. Close approaches come from a grid search whose hits are merged into
 * places, and plain view comes from testing a straight shot against the sampled waypoints. The
 * functions keep no state between calls.
 */
#include "content/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <unordered_map>

#include "content/baseleveldata.h"
#include "platform/Numbers.h"

// --- Sections: sampling, close approaches, plain view, survey.

namespace content {

// --- Sampling
double Distance(const MapPoint& a, const MapPoint& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

double Bearing(const MapPoint& a, const MapPoint& b) {
    // The arguments are swapped from the usual atan2(y, x) and the y difference is reversed,
    // because y grows downward. A point straight above gives 0, one to the right gives atan2(1, 0)
    // = 90, and one to the left gives -90, so results run from -180 to 180 and not from 0 to 360.
    return std::atan2(b.x - a.x, a.y - b.y) * 180.0 / 3.14159265358979323846;
}

bool InsideArea(const MapPoint& p) {
    return p.x >= 0 && p.x <= kDesignWidth && p.y >= 0 && p.y <= kDesignHeight;
}

double PolylineLength(const std::vector<MapPoint>& corners) {
    double length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
    return length;
}

// --- Close approaches
std::vector<CloseApproach> FindCloseApproaches(const std::vector<std::vector<MapPoint>>& waypoints,
                                               double limit, int alongTrackGap) {
    // A grid of cells one limit wide: only waypoints in neighbouring cells can be close.
    struct Ref {
        int track;
        int index;
    };
    // The offset of 1000 keeps cell numbers positive for coordinates left of or above the origin,
    // so that x and y cells do not run into each other in the combined key. With limit 36, point
    // (100, 50) falls in cell (2, 1) and gets key 1002 * 100000 + 1001 = 100201001. The limit is a
    // divisor and has to be above zero.
    auto cellKey = [limit](const MapPoint& p) {
        const long cx = static_cast<long>(std::floor(p.x / limit)) + 1000;
        const long cy = static_cast<long>(std::floor(p.y / limit)) + 1000;
        return cx * 100000 + cy;
    };
    std::unordered_map<long, std::vector<Ref>> grid;
    for (int t = 0; t < static_cast<int>(waypoints.size()); ++t)
        for (int i = 0; i < static_cast<int>(waypoints[t].size()); ++i)
            grid[cellKey(waypoints[t][i])].push_back({t, i});

    // Close pairs, bucketed into blocks of (track pair, index A / 8, index B / 8);
    // touching blocks are one place.
    struct Pair {
        int ta, ia, tb, ib;
        double d;
    };
    std::map<std::tuple<int, int, int, int>, Pair> blocks;
    constexpr int kBlock = 8;
    for (int t = 0; t < static_cast<int>(waypoints.size()); ++t) {
        for (int i = 0; i < static_cast<int>(waypoints[t].size()); ++i) {
            const MapPoint& p = waypoints[t][i];
            // This must stay the same formula as cellKey, or the lookups below miss the cells that
            // were filled.
            const long cx = static_cast<long>(std::floor(p.x / limit)) + 1000;
            const long cy = static_cast<long>(std::floor(p.y / limit)) + 1000;
            for (long dx = -1; dx <= 1; ++dx) {
                for (long dy = -1; dy <= 1; ++dy) {
                    auto found = grid.find((cx + dx) * 100000 + cy + dy);
                    if (found == grid.end()) continue;
                    for (const Ref& other : found->second) {
                        // Each pair is taken from one side: a lower track has already met this one
                        // when it was the outer track, and on the same track just the later index
                        // counts, and then only beyond the gap. With a gap of 80, waypoint 10 is
                        // compared with 91 onward.
                        if (other.track < t) continue;
                        if (other.track == t && other.index <= i + alongTrackGap) continue;
                        const double d = Distance(p, waypoints[other.track][other.index]);
                        if (d >= limit) continue;
                        // Waypoints 19 and 130 land in blocks 2 and 16. A block keeps its closest
                        // pair, and on equal distances the first one found stays.
                        auto key = std::make_tuple(t, other.track, i / kBlock, other.index / kBlock);
                        auto [it, inserted] = blocks.try_emplace(key, Pair{t, i, other.track, other.index, d});
                        if (!inserted && d < it->second.d) it->second = Pair{t, i, other.track, other.index, d};
                    }
                }
            }
        }
    }

    // Union neighbouring blocks into places.
    std::vector<std::tuple<int, int, int, int>> keys;
    // Runs parallel to keys: position n in both describes the same block, and parent uses that
    // number too.
    std::vector<Pair> pairs;
    for (const auto& [key, pair] : blocks) {
        keys.push_back(key);
        pairs.push_back(pair);
    }
    std::vector<int> parent(keys.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Finds the representative of a block's group, shortening the chain of parents as it goes so
    // that later lookups are quicker.
    auto root = [&parent](int a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    };
    std::map<std::tuple<int, int, int, int>, int> indexOf;
    for (int n = 0; n < static_cast<int>(keys.size()); ++n) indexOf[keys[n]] = n;
    // Blocks join when both block numbers differ by at most one and the track pair is the same.
    // Joining is transitive, so a long run of close waypoints becomes one place even if its ends
    // are far apart.
    for (int n = 0; n < static_cast<int>(keys.size()); ++n) {
        const auto [ta, tb, ba, bb] = keys[n];
        for (int da = -1; da <= 1; ++da) {
            for (int db = -1; db <= 1; ++db) {
                auto found = indexOf.find(std::make_tuple(ta, tb, ba + da, bb + db));
                if (found != indexOf.end()) parent[root(n)] = root(found->second);
            }
        }
    }
    // Reduces each group to its closest pair, keyed by the group's representative block.
    std::map<int, Pair> places;
    for (int n = 0; n < static_cast<int>(keys.size()); ++n) {
        auto [it, inserted] = places.try_emplace(root(n), pairs[n]);
        if (!inserted && pairs[n].d < it->second.d) it->second = pairs[n];
    }
    std::vector<CloseApproach> result;
    for (const auto& [r, pair] : places) {
        const MapPoint& a = waypoints[pair.ta][pair.ia];
        const MapPoint& b = waypoints[pair.tb][pair.ib];
        result.push_back({pair.ta, pair.ia, pair.tb, pair.ib, pair.d, {(a.x + b.x) / 2, (a.y + b.y) / 2}});
    }
    // Places come out in the order of their representative blocks, which depends on how the groups
    // were joined. Sorting by tracks and indices gives callers a track order instead.
    std::sort(result.begin(), result.end(), [](const CloseApproach& l, const CloseApproach& r) {
        return std::tie(l.trackA, l.indexA, l.trackB, l.indexB) < std::tie(r.trackA, r.indexA, r.trackB, r.indexB);
    });
    return result;
}

// --- Plain view
namespace {

// Walks the waypoints of every track and reports whether one of them stops a shot before it meets
// the target. The step must be at least 1, or the inner loop would not advance; the callers in
// this file raise it first.
bool Blocked(const std::vector<std::vector<MapPoint>>& waypoints, int track, int index,
             const MapPoint& cannon, int step) {
    const MapPoint& target = waypoints[track][index];
    const double reach = Distance(cannon, target);
    // A target this close is hit at once. Returning here also keeps the divisions below away from
    // a zero distance.
    if (reach <= kBallSize) return false;
    const double ux = (target.x - cannon.x) / reach;
    const double uy = (target.y - cannon.y) / reach;
    // The shot meets the target ball once it is a ball width short of it.
    const double hitAt = reach - kBallSize;
    constexpr int kSameStretch = 72;  // two balls either side belong to the target's run
    for (int t = 0; t < static_cast<int>(waypoints.size()); ++t) {
        const auto& line = waypoints[t];
        for (int j = 0; j < static_cast<int>(line.size()); j += step) {
            // With waypoints one unit apart, 72 indices are two ball widths of 36. Without this
            // the target's own neighbours would hide it.
            if (t == track && std::abs(j - index) <= kSameStretch) continue;
            const MapPoint& q = line[j];
            if (!InsideArea(q)) continue;
            const double rx = q.x - cannon.x;
            const double ry = q.y - cannon.y;
            // Splits the offset to q into distance along the shot and distance to the side of it,
            // using the unit direction (ux, uy).
            const double along = rx * ux + ry * uy;
            // A cheap rejection before the square root: half is at most kBallSize, so a waypoint
            // beyond these ends could not pass the final test.
            if (along < -kBallSize || along > hitAt + kBallSize) continue;
            const double across = std::abs(rx * uy - ry * ux);
            if (across >= kBallSize) continue;
            // With a target 200 away, hitAt is 164. A waypoint 21.6 to the side has half = 28.8:
            // at 180 along it is touched from 151.2 and blocks the shot, but at 195 along it would
            // be touched from 166.2, after the hit, and does not.
            const double half = std::sqrt(kBallSize * kBallSize - across * across);
            // The shot's centre passes within a ball width of q between
            // along - half and along + half; it must do so in flight, before
            // it reaches the target.
            if (along + half > 0 && along - half < hitAt) return true;
        }
    }
    return false;
}

}  // namespace

// Judges the line of fire alone: a target off the screen is not rejected here, unlike in
// PlainViewFlags. The track and index must exist.
bool InPlainView(const std::vector<std::vector<MapPoint>>& waypoints, int track, int index,
                 const MapPoint& cannon, int step) {
    return !Blocked(waypoints, track, index, cannon, std::max(1, step));
}

std::vector<signed char> PlainViewFlags(const std::vector<std::vector<MapPoint>>& waypoints, int track,
                                        const MapPoint& cannon, int step) {
    // The raised step serves both the loop below and the one in Blocked. Flag n belongs to
    // waypoint n * step.
    step = std::max(1, step);
    std::vector<signed char> flags;
    const auto& line = waypoints[track];
    for (int i = 0; i < static_cast<int>(line.size()); i += step) {
        if (!InsideArea(line[i])) flags.push_back(-1);
        else flags.push_back(Blocked(waypoints, track, i, cannon, step) ? 0 : 1);
    }
    return flags;
}

namespace {

// Off-screen flags are left out of both counts, so what is added to clear is 0 or 1. Flags -1, 1,
// 0, 1 give 2 / 3, and a list with nothing on screen gives 0.
double Share(const std::vector<signed char>& flags) {
    int onScreen = 0;
    int clear = 0;
    for (signed char f : flags) {
        if (f < 0) continue;
        ++onScreen;
        clear += f;
    }
    return onScreen == 0 ? 0.0 : static_cast<double>(clear) / onScreen;
}

}  // namespace

double PlainViewShare(const std::vector<std::vector<MapPoint>>& waypoints, int track,
                      const MapPoint& cannon, int step) {
    return Share(PlainViewFlags(waypoints, track, cannon, step));
}

// --- Survey
MapSurvey SurveyMap(const baseleveldata& map, int viewStep) {
    MapSurvey survey;
    survey.parsed = ParseMap(map, map.name);
    // A track without waypoints still gets its empty list, which keeps waypoints[t] in step with
    // parsed.tracks[t].
    for (const auto& corners : survey.parsed.tracks) survey.waypoints.push_back(SampleTrack(corners));

    for (size_t t = 0; t < survey.parsed.tracks.size(); ++t) {
        const auto& corners = survey.parsed.tracks[t];
        const auto& points = survey.waypoints[t];
        TrackSurvey track;
        track.corners = static_cast<int>(corners.size());
        track.length = PolylineLength(corners);
        track.waypoints = static_cast<int>(points.size());
        // A corner exactly on the edge counts as outside here, although InsideArea counts it as
        // inside.
        track.startsOutside = !corners.empty() && (corners[0].x <= 0 || corners[0].x >= kDesignWidth ||
                                                    corners[0].y <= 0 || corners[0].y >= kDesignHeight);
        for (int i = 0; i < track.waypoints; ++i) {
            const MapPoint& p = points[i];
            // Until the first waypoint in the safe box is found, nothing is measured. From then on
            // the box grows with each later waypoint, even one that leaves the safe box again.
            if (track.entryIndex < 0) {
                if (p.x >= kSafeLeft && p.x <= kSafeRight && p.y >= 45 && p.y <= 462) {
                    track.entryIndex = i;
                    track.lowBound = track.highBound = p;
                }
                continue;
            }
            track.lowBound.x = std::min(track.lowBound.x, p.x);
            track.lowBound.y = std::min(track.lowBound.y, p.y);
            track.highBound.x = std::max(track.highBound.x, p.x);
            track.highBound.y = std::max(track.highBound.y, p.y);
        }
        track.holeIndex = HoleIndex(track.waypoints);
        if (track.holeIndex >= 0) track.hole = points[track.holeIndex];
        track.introArrows = IntroArrowIndices(track.waypoints);
        survey.tracks.push_back(track);
    }

    survey.approaches = FindCloseApproaches(survey.waypoints);

    // Plain view, per cannon and from any cannon.
    std::vector<std::vector<signed char>> any(survey.waypoints.size());
    for (const MapCannon& cannon : survey.parsed.cannons) {
        CannonSurvey entry;
        entry.cannon = cannon;
        // Stays at 1e9 if there are no waypoints, which leaves onTrack false.
        entry.nearestTrack = 1e9;
        const MapPoint at{cannon.x, cannon.y};
        for (const auto& points : survey.waypoints)
            for (const MapPoint& p : points) entry.nearestTrack = std::min(entry.nearestTrack, Distance(at, p));
        entry.onTrack = entry.nearestTrack < kCannonClearance;
        std::vector<signed char> all;
        for (size_t t = 0; t < survey.waypoints.size(); ++t) {
            auto flags = PlainViewFlags(survey.waypoints, static_cast<int>(t), at, viewStep);
            entry.plainView.push_back(Share(flags));
            all.insert(all.end(), flags.begin(), flags.end());
            if (any[t].empty()) any[t] = flags;
            else
                for (size_t i = 0; i < flags.size(); ++i) any[t][i] = std::max(any[t][i], flags[i]);
        }
        // Pools the flags instead of averaging the shares, so long tracks weigh more: 50 clear of
        // 100 and 300 clear of 300 give 350 / 400 = 0.875, not 0.75.
        entry.plainViewAll = Share(all);
        survey.cannons.push_back(entry);
    }
    std::vector<signed char> anyAll;
    for (const auto& flags : any) anyAll.insert(anyAll.end(), flags.begin(), flags.end());
    survey.plainViewAnyCannon = Share(anyAll);

    for (size_t a = 0; a < survey.parsed.cannons.size(); ++a) {
        for (size_t b = a + 1; b < survey.parsed.cannons.size(); ++b) {
            const MapCannon& p = survey.parsed.cannons[a];
            const MapCannon& q = survey.parsed.cannons[b];
            // Two boxes overlap when their centres are less than 70 apart on both axes; at exactly
            // 70 they just touch and do not count.
            if (std::abs(p.x - q.x) < 2 * kCannonReach && std::abs(p.y - q.y) < 2 * kCannonReach)
                survey.cannonBoxesOverlap = true;
        }
    }

    for (const MapPoint& coin : survey.parsed.coins) {
        // As with the cannons, 1e9 remains as the result when the map has no waypoints.
        double nearest = 1e9;
        for (const auto& points : survey.waypoints)
            for (const MapPoint& p : points) nearest = std::min(nearest, Distance(coin, p));
        survey.coinNearestTrack.push_back(nearest);
    }
    return survey;
}

}  // namespace content
