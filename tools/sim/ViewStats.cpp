/*
 * Measures, from the ball positions in a running level, how many chain balls a straight shot from
 * a cannon would touch first. AfterFrame drives it: it gathers the balls at most once per call,
 * and only when a cannon's ball has just gone out or a sample is due, then adds to running sums
 * and counts. balls_, onScreen_ and fronts_ describe one and the same gather, so they must be
 * refreshed together before a share is taken. Means are formed only when the figures are read, and
 * one without data is written as null.
 */
#include "tools/sim/ViewStats.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "tools/sim/Json.h"

namespace sim {

// --- The geometry

bool InPlainView(const std::vector<ViewPoint>& balls, size_t target, ViewPoint from) {
    // Each other ball is measured along and across the aim line. With the muzzle at (0,0) and the
    // target at (200,0), contact comes at 164. A ball at (100,20) has along 100, across 20 and
    // half about 29.9, so the shot meets it at about 70 and the target is hidden; at (100,36) it
    // would not hide it.
    const ViewPoint t = balls[target];
    const float dx = t.x - from.x, dy = t.y - from.y;
    const float reach = std::hypot(dx, dy);
    // A ball within a ball width of the muzzle is touched at once.
    if (reach <= kViewBallSize) return true;
    // The return above leaves reach greater than a ball width, so this cannot divide by zero.
    const float ux = dx / reach, uy = dy / reach;
    // Aimed at the centre, the shot touches the target a ball width short of it.
    const float touchTarget = reach - kViewBallSize;
    constexpr float kWidth2 = kViewBallSize * kViewBallSize;
    for (size_t i = 0; i < balls.size(); ++i) {
        if (i == target) continue;
        const float rx = balls[i].x - from.x, ry = balls[i].y - from.y;
        const float along = rx * ux + ry * uy;
        // half is at most one ball width, so this is the earliest possible contact. Balls that
        // fail even that are skipped before the square root.
        if (along - kViewBallSize >= touchTarget) continue;     // beyond the target
        const float across = std::fabs(rx * uy - ry * ux);
        if (across >= kViewBallSize) continue;
        // The shot's centre is within a ball width of this ball from
        // along - half to along + half on its way.
        const float half = std::sqrt(kWidth2 - across * across);
        // A ball that overlaps the muzzle still blocks, even with its centre behind it: along -10
        // and across 0 give a contact range of -46 to 26, which reaches past 0.
        if (along + half <= 0) continue;                        // behind the muzzle
        // On an exact tie the target counts as touched first.
        if (along - half < touchTarget) return false;
    }
    return true;
}

std::optional<double> PlainViewShare(const std::vector<ViewPoint>& balls, ViewPoint from,
                                     const std::vector<bool>& counts) {
    long counted = 0, clear = 0;
    for (size_t i = 0; i < balls.size(); ++i) {
        // The filter limits targets only; InPlainView still gets the full list, so balls that do
        // not count can hide others. A non-empty counts must be as long as balls.
        if (!counts.empty() && !counts[i]) continue;
        ++counted;
        if (InPlainView(balls, i, from)) ++clear;
    }
    if (counted == 0) return std::nullopt;
    return static_cast<double>(clear) / static_cast<double>(counted);
}

// --- Sampling a level

namespace {

// Where the chain draws a ball at this waypoint.
Waypoint PointAt(const std::vector<Waypoint>& points, float waypoint) {
    if (points.empty()) return {};
    const int last = static_cast<int>(points.size()) - 1;
    // Waypoints beyond either end of the path use its first or last point, which keeps the index
    // in range.
    return points[static_cast<size_t>(std::clamp(static_cast<int>(std::nearbyint(waypoint)), 0, last))];
}

}  // namespace

void ViewStats::Gather(const Level& level) {
    balls_.clear();
    onScreen_.clear();
    fronts_.clear();
    const MainPage* page = level.rootMovie;
    const float xmin = page ? page->xmin : 0, xmax = page ? page->xmax : 800;
    const float ymin = page ? page->ymin : 0, ymax = page ? page->ymax : 480;
    for (const auto& line : level.ballLines) {
        bool front = true;
        for (const auto& ref : line->balls) {
            const Ball* b = ref.Get();
            // Skipped balls leave front set, so the front is the first ball of the line that
            // exists and has a waypoint of 0 or above.
            if (!b || b->waypoint < 0) continue;
            const Waypoint p = PointAt(line->points, b->waypoint);
            // Taken before the push below, the size is the index this ball is about to get.
            if (front) fronts_.push_back(balls_.size());
            front = false;
            balls_.push_back({p.x, p.y});
            onScreen_.push_back(p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax);
        }
    }
}

void ViewStats::Sample(const Level& level) {
    bool any = false;
    for (bool on : onScreen_) any = any || on;
    if (!any) return;   // no chain ball on screen: nothing to see
    const size_t n = level.cannons.size();
    // Growing keeps the totals so far and starts new cannons at zero. Empty cannon slots keep
    // their place, so index i means the same cannon slot in both vectors.
    cannonSum_.resize(n, 0);
    cannonCount_.resize(n, 0);
    double sum = 0;
    int cannons = 0;
    for (size_t i = 0; i < n; ++i) {
        const Connon* c = level.cannons[i].Get();
        if (!c) continue;
        const ViewPoint at{c->x(), c->y()};
        const double share = PlainViewShare(balls_, at, onScreen_).value_or(0);
        sum += share;
        ++cannons;
        cannonSum_[i] += share;
        ++cannonCount_[i];
        if (!c->Active()) continue;
        activeSum_ += share;
        ++activeCount_;
        for (size_t f : fronts_) {
            if (!onScreen_[f]) continue;
            ++frontCount_;
            if (InPlainView(balls_, f, at)) frontSum_ += 1;
        }
    }
    if (cannons == 0) return;
    // Each sample weighs the same however many cannons there are: shares of 0.2 and 0.6 add 0.4
    // and one count.
    allSum_ += sum / cannons;
    ++allCount_;
}

void ViewStats::AfterFrame(const Level& level) {
    bool gathered = false;
    // The moments of firing: a cannon whose ball has just gone out.
    wasOut_.resize(level.cannons.size(), false);
    for (size_t i = 0; i < level.cannons.size(); ++i) {
        const Connon* c = level.cannons[i].Get();
        const bool out = c && c->Out;
        // Only the change from in to out counts as a shot, so a ball that stays out for many
        // frames is counted once.
        if (out && !wasOut_[i]) {
            if (!gathered) Gather(level);
            gathered = true;
            // Without a chain ball on screen there is no share, and the shot is left out of
            // shotCount_ as well.
            if (const std::optional<double> share = PlainViewShare(balls_, {c->x(), c->y()}, onScreen_)) {
                shotSum_ += *share;
                // Exactly half does not count as over half.
                if (*share > 0.5) shotsOverHalf_ += 1;
                ++shotCount_;
            }
        }
        wasOut_[i] = out;
    }

    // The samples: only while the level is being played.
    if (level.ticks == lastTick_) return;
    // Remembering the tick keeps frames that do not advance the level from sampling the same tick
    // twice.
    lastTick_ = level.ticks;
    if (level.ticks % kEveryTicks != 0) return;
    if (!level.allIntrosDone || level.youWin || level.loseLevel) return;
    if (!gathered) Gather(level);
    Sample(level);
}

// --- The figures

std::vector<std::optional<double>> ViewStats::perCannon() const {
    std::vector<std::optional<double>> result;
    // The result is empty until the first sample has sized the vectors.
    for (size_t i = 0; i < cannonSum_.size(); ++i) result.push_back(Mean(cannonSum_[i], cannonCount_[i]));
    return result;
}

void ViewStats::Write(JsonWriter& j) const {
    // The key is written either way, so readers find every field even when its figure is null.
    auto field = [&j](const char* key, const std::optional<double>& v) {
        j.Key(key);
        if (v) j.Value(*v);
        else j.Null();
    };
    field("viewMeanActive", meanActive());
    field("viewMeanAll", meanAll());
    field("viewAtShots", atShots());
    field("viewShotsOverHalf", shotsOverHalf());
    field("viewFrontVisible", frontVisible());
    j.Key("viewPerCannon").BeginArray();
    // Nulls hold the place of unsampled cannons, so the position in the array remains the cannon's
    // index.
    for (const std::optional<double>& v : perCannon()) {
        if (v) j.Value(*v);
        else j.Null();
    }
    j.EndArray();
    j.Field("viewSamples", samples());
    j.Field("viewShots", shots());
}

}  // namespace sim
