#pragma once
// --- Utility: small stateless helpers used all over the gameplay.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Services.h"

class baseleveldata;

class Utility {
public:
    // A uniform integer from min to max, both included (min when max <= min).
    static int randRange(platform::Random& random, int min, int max);
    // The same from the run's random source bound with UseRandom. Unbound, it
    // draws from a private source seeded 1, so a run without an engine stays
    // reproducible.
    static int randRange(int min, int max);
    // Binds the run's random source (the engine's); nullptr unbinds. Whoever
    // binds it unbinds it before the engine goes away.
    static void UseRandom(platform::Random* random);

    // Bearing in degrees from the start to the target in design coordinates:
    // 0 up the screen, 90 right, 180 down, clockwise. Not normalised: up-left
    // gives -90..0 and strictly down-right -270..-180; use it through sine,
    // cosine and rotations. Two equal points give 0.
    static float GetAngle(float xstart, float ystart, float xtarget, float ytarget);
    // Euclidean distance.
    static float md(float x1, float y1, float x2, float y2);
    // std::hypot for floats, inline: the sum of squares in double, one square
    // root, rounded to float, which is how the C library computes it for
    // finite values, so results stay bit for bit the same at a fraction of
    // the cost of the library call. Infinities and NaN go to std::hypot.
    static float Hypot(float dx, float dy) {
        if (!std::isfinite(dx) || !std::isfinite(dy)) return std::hypot(dx, dy);
        const double x = dx, y = dy;
        return static_cast<float>(std::sqrt(x * x + y * y));
    }
    // Hypot(dx, dy) <= reach, with the same answer; a point outside the
    // square around the centre is turned down without the square root.
    static bool HypotAtMost(float dx, float dy, float reach) {
        return std::fabs(dx) <= reach && std::fabs(dy) <= reach && Hypot(dx, dy) <= reach;
    }
    // Every occurrence of _searchfor replaced (an empty _searchfor changes nothing).
    static std::string replace(std::string_view _allText, std::string_view _searchfor, std::string_view _replacement);

    // The map record for a map's class name, or nullptr for an unknown name.
    // Defined by the content library (content/), which owns the map records.
    static std::unique_ptr<baseleveldata> GetLevelDataClass(std::string_view levelName);
};
