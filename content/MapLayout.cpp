#include "content/MapLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/MapDecor.h"
#include "content/baseleveldata.h"

namespace content {

namespace {

std::string Format(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

struct Box {
    double left, top, right, bottom;
};

double DistanceToBox(const MapPoint& p, const Box& b) {
    const double dx = std::max({b.left - p.x, 0.0, p.x - b.right});
    const double dy = std::max({b.top - p.y, 0.0, p.y - b.bottom});
    return std::hypot(dx, dy);
}

// A piece of play: a disc that nothing else may cover.
struct Piece {
    std::string name;
    MapPoint at;
    double radius;
};

}  // namespace

bool DiscInPlay(const MapPoint& p, double radius) {
    // A walk cuts its corners by under a unit, so a lane laid on the edge may
    // stray that far.
    constexpr double kSlack = 1;
    return p.x - radius >= kSafeLeft - kSlack && p.x + radius <= kSafeRight + kSlack &&
           p.y - radius >= kPlayTop - kSlack && p.y + radius <= kPlayBottom + kSlack;
}

VisibleStretch VisiblePart(const std::vector<MapPoint>& waypoints) {
    VisibleStretch v;
    const int n = static_cast<int>(waypoints.size());
    for (int i = 0; i < n; ++i)
        if (DiscInPlay(waypoints[static_cast<size_t>(i)], kBallRadius)) {
            v.first = i;
            break;
        }
    if (v.first >= 0) v.last = std::max(v.first, HoleIndex(n));
    return v;
}

std::vector<std::string> LayoutFaults(const baseleveldata& map, const MapSurvey& s) {
    std::vector<std::string> faults;
    const size_t tracks = s.waypoints.size();
    std::vector<VisibleStretch> seen;

    // Tracks: in from the left, right or bottom edge, then on screen to the hole.
    for (size_t t = 0; t < tracks; ++t) {
        const auto& w = s.waypoints[t];
        const VisibleStretch v = VisiblePart(w);
        seen.push_back(v);
        const std::string track = "track " + std::to_string(t);
        if (v.first < 0) {
            faults.push_back(track + " never comes into view");
            continue;
        }
        const auto& corners = s.parsed.tracks[t];
        const MapPoint start = corners.front();
        if (!(start.x < 0 || start.x > kDesignWidth || start.y > kDesignHeight))
            faults.push_back(track + Format(" starts at (%.0f, %.0f), not beyond the left, right or bottom edge", start.x,
                                            start.y));
        for (int i = 0; i < v.first; ++i) {
            const MapPoint& p = w[static_cast<size_t>(i)];
            const bool onPage = p.x + kBallRadius > 0 && p.x - kBallRadius < kDesignWidth;
            if (onPage && p.y - kBallRadius < kPlayTop && p.y + kBallRadius > 0) {
                faults.push_back(track + Format(" comes in under the header (waypoint %.0f at %.0f, %.0f)", i, p.x, p.y));
                break;
            }
        }
        for (int i = v.first; i <= v.last; ++i) {
            const MapPoint& p = w[static_cast<size_t>(i)];
            if (!DiscInPlay(p, kBallRadius)) {
                faults.push_back(track + Format(" leaves the play area at waypoint %.0f (%.0f, %.0f)", i, p.x, p.y));
                break;
            }
        }
    }

    // The pieces of play.
    std::vector<Piece> pieces;
    for (const CannonSurvey& c : s.cannons)
        pieces.push_back({"cannon " + std::to_string(c.cannon.index), {c.cannon.x, c.cannon.y}, kCannonRing});
    for (size_t t = 0; t < s.tracks.size(); ++t)
        if (s.tracks[t].holeIndex >= 0) pieces.push_back({"hole " + std::to_string(t), s.tracks[t].hole, kHoleRadius});
    for (size_t c = 0; c < s.parsed.coins.size(); ++c)
        pieces.push_back({"coin place " + std::to_string(c), s.parsed.coins[c], kCoinRadius});

    for (size_t a = 0; a < pieces.size(); ++a) {
        const Piece& p = pieces[a];
        if (!DiscInPlay(p.at, p.radius)) {
            faults.push_back(p.name + Format(" at (%.0f, %.0f) is not wholly on screen below the header", p.at.x, p.at.y));
        }
        for (size_t b = a + 1; b < pieces.size(); ++b) {
            const Piece& q = pieces[b];
            if (Distance(p.at, q.at) < p.radius + q.radius)
                faults.push_back(p.name + " overlaps " + q.name);
        }
        // Over a track: any shown ball closer than the two radii, except the
        // hole's own track where it ends in the hole.
        const bool hole = p.name.rfind("hole ", 0) == 0;
        for (size_t t = 0; t < tracks; ++t) {
            const VisibleStretch& v = seen[t];
            if (v.first < 0) continue;
            const auto& w = s.waypoints[t];
            int last = static_cast<int>(w.size()) - 1;
            if (hole && p.name == "hole " + std::to_string(t)) {
                // The lane running into its own hole passes under it, and a
                // track that winds in to its hole closes on it over its last
                // turn; a row that comes this near earlier is covered.
                constexpr int kLastTurn = 500;
                last = s.tracks[t].holeIndex - kLastTurn;
            }
            // Rows of a track winding in to its own hole may graze its rim
            // (half a ball); any other track keeps a whole ball off it.
            const double reach = p.radius + (hole && p.name == "hole " + std::to_string(t) ? kBallRadius / 2 : kBallRadius);
            for (int i = v.first; i <= last; ++i) {
                const MapPoint& q = w[static_cast<size_t>(i)];
                const double d = Distance(p.at, q);
                if (d < reach - 1) {
                    faults.push_back(p.name + Format(" covers track %.0f (waypoint %.0f, %.0f from its centre)",
                                                     static_cast<double>(t), i, d));
                    break;
                }
            }
        }
    }

    // The background's pieces: off the shown tracks and the pieces of play.
    for (const DecorPiece& d : BackgroundDecor(map.bgIndex)) {
        const double cx = 400 + d.dx, cy = 240 + d.dy;
        const double hw = d.w * d.drawnWidth / 2, hh = d.h * d.drawnHeight / 2 + d.bob;
        // A right-hand piece is checked where a 5:3 screen shows it and where
        // the narrowest screen brings it.
        for (double shift : d.rightEdge ? std::vector<double>{0, -50} : std::vector<double>{0}) {
            const Box box{cx + shift - hw, cy - hh, cx + shift + hw, cy + hh};
            const std::string name = std::string(d.texture) + " (" + std::string(d.slot) + ")";
            for (size_t t = 0; t < tracks; ++t) {
                const VisibleStretch& v = seen[t];
                for (int i = std::max(0, v.first); v.first >= 0 && i <= v.last; ++i) {
                    if (DistanceToBox(s.waypoints[t][static_cast<size_t>(i)], box) < kBallRadius) {
                        faults.push_back(name + Format(" covers track %.0f at waypoint %.0f", static_cast<double>(t), i));
                        break;
                    }
                }
            }
            for (const Piece& p : pieces)
                if (DistanceToBox(p.at, box) < p.radius) faults.push_back(name + " covers " + p.name);
        }
    }
    return faults;
}

}  // namespace content
