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
// area and is gone); every chain ball can block.
//
// Fed once per frame by the simulator (--view-stats), it samples every
// kEveryTicks-th level tick: the share of on-screen chain balls in plain view
// from the active cannon and, averaged, from every cannon, and whether each
// chain's front ball (the one nearest its hole) is in plain view from the
// active cannon. Each time a cannon fires (its ball goes out), it takes the
// share from that cannon as the shot leaves. It only reads the level.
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
};

// --- The geometry

// Centres closer than this touch: one ball width.
constexpr float kViewBallSize = 36;

// Whether a shot from `from` aimed at the centre of balls[target] touches that
// ball before any other of `balls`.
bool InPlainView(const std::vector<ViewPoint>& balls, size_t target, ViewPoint from);

// Share (0 ... 1) of the balls with `counts[i]` true (all balls when `counts`
// is empty) that are in plain view from `from`; nullopt when none counts.
std::optional<double> PlainViewShare(const std::vector<ViewPoint>& balls, ViewPoint from,
                                     const std::vector<bool>& counts = {});

// --- Sampling a level

class ViewStats {
public:
    // Every this many level ticks one sample (0.1 s of game time at 30 ticks a second).
    static constexpr long kEveryTicks = 3;

    // Call after every frame once the level has loaded.
    void AfterFrame(const Level& level);

    // --- The figures; nullopt when nothing was sampled.
    // Mean share in plain view from the active cannon, over the samples.
    std::optional<double> meanActive() const { return Mean(activeSum_, activeCount_); }
    // The same from every cannon, each sample the mean over the cannons.
    std::optional<double> meanAll() const { return Mean(allSum_, allCount_); }
    // Mean share in plain view from the firing cannon as the shots left.
    std::optional<double> atShots() const { return Mean(shotSum_, shotCount_); }
    // Share of the shots at which more than half the chain balls were in plain view.
    std::optional<double> shotsOverHalf() const { return Mean(shotsOverHalf_, shotCount_); }
    // Share of (sample, chain) pairs with the chain's front ball on screen at
    // which that ball was in plain view from the active cannon.
    std::optional<double> frontVisible() const { return Mean(frontSum_, frontCount_); }
    // Mean share per cannon, in cannon order (nullopt for one never sampled).
    std::vector<std::optional<double>> perCannon() const;
    long samples() const { return activeCount_; }
    long shots() const { return shotCount_; }

    // Appends the figures as fields of the object being written: viewMeanActive,
    // viewMeanAll, viewAtShots, viewShotsOverHalf, viewFrontVisible (numbers or
    // null), viewPerCannon (array), viewSamples, viewShots.
    void Write(JsonWriter& j) const;

private:
    static std::optional<double> Mean(double sum, long count) {
        if (count == 0) return std::nullopt;
        return sum / static_cast<double>(count);
    }
    void Gather(const Level& level);
    void Sample(const Level& level);

    long lastTick_ = -1;
    std::vector<bool> wasOut_;
    // The chain balls of the level as last gathered, and which are on screen.
    std::vector<ViewPoint> balls_;
    std::vector<bool> onScreen_;
    std::vector<size_t> fronts_;    // index in balls_ of each chain's front ball

    double activeSum_ = 0, allSum_ = 0, shotSum_ = 0, shotsOverHalf_ = 0, frontSum_ = 0;
    long activeCount_ = 0, allCount_ = 0, shotCount_ = 0, frontCount_ = 0;
    std::vector<double> cannonSum_;
    std::vector<long> cannonCount_;
};

}  // namespace sim
