/*
 * Computes eased values: each curve leads from s to e as t goes from 0 to 1, and ByName finds one
 * by its text name. The functions keep no state. Only linear and spring clamp t; the others use it
 * as given, so the caller keeps it in range. The in-out curves double t and join two half-size
 * curves at the midpoint.
 */
#include "platform/Ease.h"

#include <cmath>
#include <cstring>

namespace platform::ease {
namespace {
constexpr float kPi = 3.14159265358979f;
float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
}  // namespace

float linear(float s, float e, float t) { return s + (e - s) * Clamp01(t); }

// Blends angles in degrees the short way round. From 350 to 10 the difference is -340, so the step
// becomes (360 - 350) + 10 = 20 and halfway gives 360. The result is not wrapped back into 0 ...
// 360.
float clerp(float s, float e, float t) {
    const float mn = 0, mx = 360, half = std::fabs((mx - mn) * 0.5f);
    float d = e - s, step;
    if (d < -half)
        step = ((mx - s) + e) * t;
    else if (d > half)
        step = -((mx - e) + s) * t;
    else
        step = d * t;
    return s + step;
}

float spring(float s, float e, float t) {
    t = Clamp01(t);
    // The sine swings the value past e and back, while the power of 1 - t damps it to nothing, so
    // t = 1 lands on e. Without the clamp a t above 1 would raise a negative base to a fractional
    // power, which is not a number.
    float f = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    return s + (e - s) * f;
}

float easeInQuad(float s, float e, float t) { return (e - s) * t * t + s; }
float easeOutQuad(float s, float e, float t) { return -(e - s) * t * (t - 2) + s; }
float easeInOutQuad(float s, float e, float t) {
    float c = e - s;
    t *= 2;
    if (t < 1) return c * 0.5f * t * t + s;
    t -= 1;
    // The second half mirrors the first: progress 0.25 gives 0.125 of the way, and 0.75 gives
    // 0.875.
    return -c * 0.5f * (t * (t - 2) - 1) + s;
}
float easeInCubic(float s, float e, float t) { return (e - s) * t * t * t + s; }
float easeOutCubic(float s, float e, float t) {
    t -= 1;
    return (e - s) * (t * t * t + 1) + s;
}
float easeInOutCubic(float s, float e, float t) {
    float c = e - s;
    t *= 2;
    if (t < 1) return c * 0.5f * t * t * t + s;
    // Shifting by 2 makes t run from -1 to 0, so the curve flattens out at e. Progress 0.75
    // becomes -0.5 and gives 0.5 * (2 - 0.125) = 0.9375 of the way.
    t -= 2;
    return c * 0.5f * (t * t * t + 2) + s;
}
float easeInQuart(float s, float e, float t) { return (e - s) * t * t * t * t + s; }
float easeOutQuart(float s, float e, float t) {
    t -= 1;
    return -(e - s) * (t * t * t * t - 1) + s;
}
float easeInOutQuart(float s, float e, float t) {
    float c = e - s;
    t *= 2;
    if (t < 1) return c * 0.5f * t * t * t * t + s;
    t -= 2;
    // An even power loses the sign of t, so the sign is turned outside, unlike in the cubic and
    // quintic curves.
    return -c * 0.5f * (t * t * t * t - 2) + s;
}
float easeInQuint(float s, float e, float t) { return (e - s) * t * t * t * t * t + s; }
float easeOutQuint(float s, float e, float t) {
    t -= 1;
    return (e - s) * (t * t * t * t * t + 1) + s;
}
float easeInOutQuint(float s, float e, float t) {
    float c = e - s;
    t *= 2;
    if (t < 1) return c * 0.5f * t * t * t * t * t + s;
    t -= 2;
    return c * 0.5f * (t * t * t * t * t + 2) + s;
}
float easeInSine(float s, float e, float t) { return s + (e - s) * (1 - std::cos(t * kPi / 2)); }
float easeOutSine(float s, float e, float t) { return s + (e - s) * std::sin(t * kPi / 2); }
float easeInOutSine(float s, float e, float t) { return s + (e - s) * (-0.5f * (std::cos(kPi * t) - 1)); }
// At t = 0 this is already 2^-10, about a thousandth, of the way along; easeOutExpo ends the same
// distance before e.
float easeInExpo(float s, float e, float t) { return s + (e - s) * std::pow(2.0f, 10 * (t - 1)); }
float easeOutExpo(float s, float e, float t) { return s + (e - s) * (1 - std::pow(2.0f, -10 * t)); }
float easeInOutExpo(float s, float e, float t) {
    float c = e - s;
    t *= 2;
    if (t < 1) return s + c * 0.5f * std::pow(2.0f, 10 * (t - 1));
    t -= 1;
    return s + c * 0.5f * (2 - std::pow(2.0f, -10 * t));
}
// A quarter circle: the root has no real value once t passes 1.
float easeInCirc(float s, float e, float t) { return -(e - s) * (std::sqrt(1 - t * t) - 1) + s; }
float easeOutCirc(float s, float e, float t) {
    t -= 1;
    return (e - s) * std::sqrt(1 - t * t) + s;
}
float easeInOutCirc(float s, float e, float t) {
    float c = e - s;
    t *= 2;
    if (t < 1) return -c * 0.5f * (std::sqrt(1 - t * t) - 1) + s;
    t -= 2;
    return c * 0.5f * (std::sqrt(1 - t * t) + 1) + s;
}

namespace {
float BounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float BounceIn(float t) { return 1 - BounceOut(1 - t); }
}  // namespace

float easeOutBounce(float s, float e, float t) { return s + (e - s) * BounceOut(t); }
float easeInBounce(float s, float e, float t) { return s + (e - s) * BounceIn(t); }
float easeInOutBounce(float s, float e, float t) {
    float f = t < 0.5f ? 0.5f * BounceIn(2 * t) : 0.5f * BounceOut(2 * t - 1) + 0.5f;
    return s + (e - s) * f;
}

float easeInBack(float s, float e, float t) {
    const float k = 1.70158f;
    // The bracket is negative for small t, so the value first backs away from s, by about a tenth
    // of the distance at most, near t = 0.42. easeOutBack mirrors this and overshoots e by as
    // much.
    return (e - s) * t * t * ((k + 1) * t - k) + s;
}
float easeOutBack(float s, float e, float t) {
    const float k = 1.70158f;
    t -= 1;
    return (e - s) * (t * t * ((k + 1) * t + k) + 1) + s;
}
float easeInOutBack(float s, float e, float t) {
    // Each half covers only half the distance; the larger k keeps the pull-back at about a tenth
    // of the whole.
    const float k = 1.70158f * 1.525f;
    float c = e - s;
    t *= 2;
    if (t < 1) return c * 0.5f * (t * t * ((k + 1) * t - k)) + s;
    t -= 2;
    return c * 0.5f * (t * t * ((k + 1) * t + k) + 2) + s;
}

// Returns an offset around 0, not a value between two ends: a swing of period 0.3 that dies away.
// The sine is not 0 at t = 1, so the test there makes the motion end exactly at rest.
float punch(float amplitude, float t) {
    if (t == 0 || t == 1) return 0;
    const float period = 0.3f;
    return amplitude * std::pow(2.0f, -10 * t) * std::sin(t * (2 * kPi) / period);
}

float easeInElastic(float s, float e, float t) {
    float c = e - s;
    if (t == 0) return s;
    if (t == 1) return e;
    // The quarter-period shift k puts the sine at -1 when u is 0, which makes the curve meet e. At
    // t = 0 a small remainder would be left, hence the exact returns above.
    const float p = 0.3f, k = p / 4;
    float u = t - 1;
    return -(c * std::pow(2.0f, 10 * u) * std::sin((u - k) * (2 * kPi) / p)) + s;
}
float easeOutElastic(float s, float e, float t) {
    float c = e - s;
    if (t == 0) return s;
    if (t == 1) return e;
    const float p = 0.3f, k = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t - k) * (2 * kPi) / p) + c + s;
}
float easeInOutElastic(float s, float e, float t) {
    float c = e - s;
    if (t == 0) return s;
    if (t * 2 == 2) return e;
    const float p = 0.3f, k = p / 4;
    float u = t * 2 - 1;
    if (u < 0) return -0.5f * (c * std::pow(2.0f, 10 * u) * std::sin((u - k) * (2 * kPi) / p)) + s;
    return c * std::pow(2.0f, -10 * u) * std::sin((u - k) * (2 * kPi) / p) * 0.5f + c + s;
}

Curve ByName(std::string_view name) {
    struct Entry {
        const char* name;
        Curve fn;
    };
    static const Entry kCurves[] = {
        {"linear", linear},           {"clerp", clerp},
        {"spring", spring},           {"easeInQuad", easeInQuad},
        {"easeOutQuad", easeOutQuad}, {"easeInOutQuad", easeInOutQuad},
        {"easeInCubic", easeInCubic}, {"easeOutCubic", easeOutCubic},
        {"easeInOutCubic", easeInOutCubic}, {"easeInQuart", easeInQuart},
        {"easeOutQuart", easeOutQuart}, {"easeInOutQuart", easeInOutQuart},
        {"easeInQuint", easeInQuint}, {"easeOutQuint", easeOutQuint},
        {"easeInOutQuint", easeInOutQuint}, {"easeInSine", easeInSine},
        {"easeOutSine", easeOutSine}, {"easeInOutSine", easeInOutSine},
        {"easeInExpo", easeInExpo},   {"easeOutExpo", easeOutExpo},
        {"easeInOutExpo", easeInOutExpo}, {"easeInCirc", easeInCirc},
        {"easeOutCirc", easeOutCirc}, {"easeInOutCirc", easeInOutCirc},
        {"easeInBounce", easeInBounce}, {"easeOutBounce", easeOutBounce},
        {"easeInOutBounce", easeInOutBounce}, {"easeInBack", easeInBack},
        {"easeOutBack", easeOutBack}, {"easeInOutBack", easeInOutBack},
        {"easeInElastic", easeInElastic}, {"easeOutElastic", easeOutElastic},
        {"easeInOutElastic", easeInOutElastic},
    };
    // The match is exact, case included, and a new curve can be found only once it is in the
    // table.
    for (const Entry& e : kCurves)
        if (name == e.name) return e.fn;
    return nullptr;
}

}  // namespace platform::ease
