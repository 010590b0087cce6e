#pragma once
// --- ViewStats: how much of the chain a cannon can hit directly, in play
// The map check (content::PlainViewShare) asks a static, worst-case question:
// with every track full of balls, how much of it can a cannon see? This asks
// what a player meets: with the balls where they really are, which of them
// can a cannon hit directly.
//
// A ball is in plain view from a cannon when a shot aimed at its centre
// touches it before it touches any other chain ball: the shot's centre
// travels the straight line from the cannon, and it touches a ball once it is
// within one ball width (36 design units, two radii of 18) of that ball's
// centre. A ball nearer to the cannon whose centre lies within a ball width
// of the line therefore hides the target when the shot would reach it first.
// Only balls inside the 800 x 480 area count as targets (a shot leaves the
// area and is gone); every chain ball can block. Two looser rules help read
// the figure: OtherParts lets only other parts of the chain hide a ball (not
// the balls within two ball widths of it along its own track, as the map
// check counts), AnyAim asks whether some aim, not only the centre one,
// touches the ball first.
//
// Fed once per frame by the simulator (--view-stats), it samples every
// kEveryTicks-th level tick while the level is played: the share of on-screen
// chain balls in plain view from the active cannon and, averaged, from every
// cannon, and whether each chain's front ball (the one nearest its hole) is
// in plain view from the active cannon. Each time a cannon fires (its ball
// goes out), it takes the share from that cannon as the shot leaves. It only
// reads the level.
//
// Sections (ViewStats.cpp): the geometry / sampling a level / the figures.
#include <cstddef>
#include <optional>
#include <vector>

class Level;

namespace sim {

class JsonWriter;

struct ViewPoint {
    float x = 0;
    float y = 0;
    int chain = -1;         // the ball's chain and place on it (for OtherParts)
    float waypoint = 0;
};

// --- The geometry

// Centres closer than this touch: one ball width.
constexpr float kViewBallSize = 36;
// Under OtherParts, balls of the target's chain this close along the track
// (two ball widths) are its own part of the chain and hide nothing.
constexpr float kViewOwnPart = 72;

enum class ViewRule {
    Centre,         // a shot aimed at the ball's centre touches it first
    OtherParts,     // the same, blocked only by other parts of the chain
    AnyAim,         // some aim at the ball touches it first
};
constexpr int kViewRules = 3;

// Whether balls[target] is in plain view from `from` under `rule`.
bool InPlainView(const std::vector<ViewPoint>& balls, size_t target, ViewPoint from,
                 ViewRule rule = ViewRule::Centre);

// Share (0 ... 1) of the balls with `counts[i]` true (all balls when `counts`
// is empty) that are in plain view from `from`; nullopt when none counts.
std::optional<double> PlainViewShare(const std::vector<ViewPoint>& balls, ViewPoint from,
                                     const std::vector<bool>& counts = {}, ViewRule rule = ViewRule::Centre);

// --- Sampling a level

class ViewStats {
public:
    // Every this many level ticks one sample (0.1 s of game time at 30 ticks a second).
    static constexpr long kEveryTicks = 3;

    // Call after every frame once the level has loaded.
    void AfterFrame(const Level& level);

    // --- The figures, by rule; nullopt when nothing was sampled.
    // Mean share in plain view from the active cannon, over the samples.
    std::optional<double> meanActive(ViewRule r = ViewRule::Centre) const { return Of(r).active.Mean(); }
    // The same from every cannon, each sample the mean over the cannons.
    std::optional<double> meanAll(ViewRule r = ViewRule::Centre) const { return Of(r).all.Mean(); }
    // Mean share in plain view from the firing cannon as the shots left.
    std::optional<double> atShots(ViewRule r = ViewRule::Centre) const { return Of(r).shots.Mean(); }
    // Share of the shots at which more than half the chain balls were in plain view.
    std::optional<double> shotsOverHalf(ViewRule r = ViewRule::Centre) const { return Of(r).overHalf.Mean(); }
    // Share of (sample, chain) pairs with the chain's front ball on screen at
    // which that ball was in plain view from the active cannon.
    std::optional<double> frontVisible(ViewRule r = ViewRule::Centre) const { return Of(r).front.Mean(); }
    // Mean share per cannon (centre rule), in cannon order (nullopt for one never sampled).
    std::vector<std::optional<double>> perCannon() const;
    long samples() const { return Of(ViewRule::Centre).active.count; }
    long shots() const { return Of(ViewRule::Centre).shots.count; }

    // Appends the figures as fields of the object being written: viewMeanActive,
    // viewMeanAll, viewAtShots, viewShotsOverHalf, viewFrontVisible (numbers or
    // null), viewPerCannon (array), viewSamples, viewShots, and the same five
    // means under the looser rules in objects viewOtherParts and viewAnyAim.
    void Write(JsonWriter& j) const;

private:
    struct Average {
        double sum = 0;
        long count = 0;
        void Add(double v) { sum += v; ++count; }
        std::optional<double> Mean() const {
            if (count == 0) return std::nullopt;
            return sum / static_cast<double>(count);
        }
    };
    struct Tally {
        Average active, all, shots, overHalf, front;
    };
    const Tally& Of(ViewRule r) const { return tallies_[static_cast<size_t>(r)]; }
    void Gather(const Level& level);
    void Sample(const Level& level);
    void Shot(ViewPoint at);

    long lastTick_ = -1;
    std::vector<bool> wasOut_;
    // The chain balls of the level as last gathered, and which are on screen.
    std::vector<ViewPoint> balls_;
    std::vector<bool> onScreen_;
    std::vector<size_t> fronts_;    // index in balls_ of each chain's front ball

    Tally tallies_[kViewRules];
    std::vector<Average> perCannon_;
};

}  // namespace sim
