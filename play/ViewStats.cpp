#include "play/ViewStats.h"

#include <algorithm>
#include <cmath>

#include "gameplay/Ball.h"
#include "gameplay/BallLine.h"
#include "gameplay/Connon.h"
#include "gameplay/Level.h"
#include "gameplay/MainPage.h"
#include "play/Json.h"

namespace sim {

// --- The geometry

namespace {

// Whether a shot from `from` along the unit direction (ux, uy) touches
// balls[target] before any other ball; OtherParts skips the target's own part.
bool TouchesFirst(const std::vector<ViewPoint>& balls, size_t target, ViewPoint from, float ux, float uy,
                  ViewRule rule) {
    constexpr float kWidth2 = kViewBallSize * kViewBallSize;
    const ViewPoint t = balls[target];
    const float targetAlong = (t.x - from.x) * ux + (t.y - from.y) * uy;
    const float targetAcross = std::fabs((t.x - from.x) * uy - (t.y - from.y) * ux);
    if (targetAcross >= kViewBallSize) return false;
    // Where the shot's centre first comes within a ball width of the target.
    const float touchTarget = targetAlong - std::sqrt(kWidth2 - targetAcross * targetAcross);
    for (size_t i = 0; i < balls.size(); ++i) {
        if (i == target) continue;
        const ViewPoint& b = balls[i];
        if (rule == ViewRule::OtherParts && b.chain == t.chain && std::fabs(b.waypoint - t.waypoint) <= kViewOwnPart)
            continue;
        const float rx = b.x - from.x, ry = b.y - from.y;
        const float along = rx * ux + ry * uy;
        if (along - kViewBallSize >= touchTarget) continue;     // beyond the target
        const float across = std::fabs(rx * uy - ry * ux);
        if (across >= kViewBallSize) continue;
        // The shot's centre is within a ball width of this ball from
        // along - half to along + half on its way.
        const float half = std::sqrt(kWidth2 - across * across);
        if (along + half <= 0) continue;                        // behind the muzzle
        if (along - half < touchTarget) return false;
    }
    return true;
}

// The aims tried under AnyAim: lines passing this far beside the target's
// centre, on either side (a line 36 or more beside it misses it).
constexpr float kAimOffsets[] = {0, 6, -6, 12, -12, 18, -18, 24, -24, 30, -30, 35, -35};

}  // namespace

bool InPlainView(const std::vector<ViewPoint>& balls, size_t target, ViewPoint from, ViewRule rule) {
    const ViewPoint t = balls[target];
    const float dx = t.x - from.x, dy = t.y - from.y;
    const float reach = std::hypot(dx, dy);
    // A ball within a ball width of the muzzle is touched at once.
    if (reach <= kViewBallSize) return true;
    const float ux = dx / reach, uy = dy / reach;
    if (rule != ViewRule::AnyAim) return TouchesFirst(balls, target, from, ux, uy, rule);
    for (float offset : kAimOffsets) {
        // Turn the line to the centre by the angle that passes `offset` beside it.
        const float turnSin = offset / reach, turnCos = std::sqrt(1 - turnSin * turnSin);
        const float ax = ux * turnCos - uy * turnSin, ay = ux * turnSin + uy * turnCos;
        if (TouchesFirst(balls, target, from, ax, ay, ViewRule::Centre)) return true;
    }
    return false;
}

std::optional<double> PlainViewShare(const std::vector<ViewPoint>& balls, ViewPoint from,
                                     const std::vector<bool>& counts, ViewRule rule) {
    long counted = 0, clear = 0;
    for (size_t i = 0; i < balls.size(); ++i) {
        if (!counts.empty() && !counts[i]) continue;
        ++counted;
        if (InPlainView(balls, i, from, rule)) ++clear;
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
    for (size_t c = 0; c < level.ballLines.size(); ++c) {
        const BallLine& line = *level.ballLines[c];
        bool front = true;
        for (const auto& ref : line.balls) {
            const Ball* b = ref.Get();
            if (!b || b->waypoint < 0) continue;
            const Waypoint p = PointAt(line.points, b->waypoint);
            if (front) fronts_.push_back(balls_.size());
            front = false;
            balls_.push_back({p.x, p.y, static_cast<int>(c), b->waypoint});
            onScreen_.push_back(p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax);
        }
    }
}

void ViewStats::Sample(const Level& level) {
    bool any = false;
    for (bool on : onScreen_) any = any || on;
    if (!any) return;   // no chain ball on screen: nothing to see
    const size_t n = level.cannons.size();
    perCannon_.resize(n);
    for (int r = 0; r < kViewRules; ++r) {
        const ViewRule rule = static_cast<ViewRule>(r);
        Tally& tally = tallies_[r];
        double sum = 0;
        int cannons = 0;
        for (size_t i = 0; i < n; ++i) {
            const Connon* c = level.cannons[i].Get();
            if (!c) continue;
            const ViewPoint at{c->x(), c->y()};
            const double share = PlainViewShare(balls_, at, onScreen_, rule).value_or(0);
            sum += share;
            ++cannons;
            if (rule == ViewRule::Centre) perCannon_[i].Add(share);
            if (!c->Active()) continue;
            tally.active.Add(share);
            for (size_t f : fronts_) {
                if (onScreen_[f]) tally.front.Add(InPlainView(balls_, f, at, rule) ? 1 : 0);
            }
        }
        if (cannons > 0) tally.all.Add(sum / cannons);
    }
}

void ViewStats::Shot(ViewPoint at) {
    for (int r = 0; r < kViewRules; ++r) {
        const std::optional<double> share = PlainViewShare(balls_, at, onScreen_, static_cast<ViewRule>(r));
        if (!share) return;
        tallies_[r].shots.Add(*share);
        tallies_[r].overHalf.Add(*share > 0.5 ? 1 : 0);
    }
}

void ViewStats::AfterFrame(const Level& level) {
    bool gathered = false;
    // The moments of firing: a cannon whose ball has just gone out.
    wasOut_.resize(level.cannons.size(), false);
    for (size_t i = 0; i < level.cannons.size(); ++i) {
        const Connon* c = level.cannons[i].Get();
        const bool out = c && c->Out;
        if (out && !wasOut_[i]) {
            if (!gathered) Gather(level);
            gathered = true;
            Shot({c->x(), c->y()});
        }
        wasOut_[i] = out;
    }

    // The samples: only while the level is being played.
    if (level.ticks == lastTick_) return;
    lastTick_ = level.ticks;
    if (level.ticks % kEveryTicks != 0) return;
    if (!level.allIntrosDone || level.youWin || level.loseLevel) return;
    if (!gathered) Gather(level);
    Sample(level);
}

// --- The figures

std::vector<std::optional<double>> ViewStats::perCannon() const {
    std::vector<std::optional<double>> result;
    for (const Average& a : perCannon_) result.push_back(a.Mean());
    return result;
}

void ViewStats::Write(JsonWriter& j) const {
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
    for (const std::optional<double>& v : perCannon()) {
        if (v) j.Value(*v);
        else j.Null();
    }
    j.EndArray();
    j.Field("viewSamples", samples());
    j.Field("viewShots", shots());
    for (const ViewRule rule : {ViewRule::OtherParts, ViewRule::AnyAim}) {
        j.Key(rule == ViewRule::OtherParts ? "viewOtherParts" : "viewAnyAim").BeginObject();
        field("meanActive", meanActive(rule));
        field("meanAll", meanAll(rule));
        field("atShots", atShots(rule));
        field("shotsOverHalf", shotsOverHalf(rule));
        field("frontVisible", frontVisible(rule));
        j.EndObject();
    }
}

}  // namespace sim
