#pragma once
// --- The three-key curve the flying effects follow
// A one-dimensional cubic Hermite curve through (start, control, end): the
// first and last tangents are the neighbouring differences, the inner one
// half the difference of its neighbours. getPoint(0) is the start,
// getPoint(1) the end; the control value bends the way between.
#include <array>

#include "platform/Types.h"

namespace platform {
class Random;
}

namespace effects_detail {

class Spline {
public:
    Spline() = default;
    Spline(float p1, float p2, float p3) { InitSpline(p1, p2, p3); }
    void InitSpline(float p1, float p2, float p3) {
        keys = {{{p1, p2 - p1}, {p2, (p3 - p1) * 0.5f}, {p3, p3 - p2}}};
    }
    // t from 0 to 1 over both sectors.
    float getPoint(float t) const {
        constexpr int kSectors = 2;
        const float width = 1.0f / kSectors;
        const int i = static_cast<int>(t / width);
        if (i >= kSectors) return keys[2][0];
        if (i < 0) return keys[0][0];
        return getFrame(i, (t - static_cast<float>(i) * width) / width);
    }
    float getFrame(int i, float u) const {
        const auto& a = keys[static_cast<size_t>(i)];
        const auto& b = keys[static_cast<size_t>(i) + 1];
        const float u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * a[0] + (u3 - 2 * u2 + u) * a[1] + (-2 * u3 + 3 * u2) * b[0] + (u3 - u2) * b[1];
    }

    std::array<std::array<float, 2>, 3> keys{};  // [value, tangent]
};

// --- The flight of a flying effect (a score, a trail line) from a start to an
// end point, both in scene units. The way is laid in design units: each
// coordinate runs through a control value past the start, on the far side
// from the end, by (bulge + a random share in -spread ... spread) of the way
// (bulgeX for x, 1.04 for y).
struct FlightCurve {
    Spline x, y;   // design units

    // Draws two numbers from `rnd`: the x share, then the y share.
    void Init(platform::Vec3 b_pos, platform::Vec3 e_pos, float bulgeX, float spread, platform::Random& rnd);
    // The scene point at `p` (0 = the start, 1 = the end).
    platform::Vec3 At(float p) const;
};

// Seconds a flight takes: maxTime times a quarter of the way's length (scene
// units), held to 0.4 ... maxTime.
float FlightTime(platform::Vec3 b_pos, platform::Vec3 e_pos, float maxTime);

}  // namespace effects_detail
