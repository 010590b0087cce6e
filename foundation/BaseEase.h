/*
 * Puts the engine layer's easing functions behind one set of static names, so that code can call a
 * curve directly or look one up by text. The wrappers pass their arguments straight on and hold no
 * state between calls. Time is unknown here: the caller turns elapsed time into progress, asks for
 * the value at that progress and applies the result itself.
 */
#pragma once
// --- BaseEase: the named easing curves, by the names the tweens use
// ("easeOutBack", "easeInBack", ...). Each takes start, end and progress
// (normally 0..1) and returns start + (end - start) x f(progress); punch takes
// an amplitude and the progress. The curve math lives in the engine layer so
// tweens and game code share one definition.
#include <string_view>

#include "platform/Ease.h"

// A wrapper added here can only be called directly. ByName asks the engine layer's own lookup, so
// a new curve must be known there before a tween can find it by text. Since an unknown name yields
// nullptr, callers must test the pointer before calling through it.
class BaseEase {
public:
    // Constant speed: from 2 to 6 at progress 0.25 this gives 2 + 4 x 0.25 = 3.
    static float linear(float start, float end, float value) { return platform::ease::linear(start, end, value); }
    static float clerp(float start, float end, float value) { return platform::ease::clerp(start, end, value); }
    static float spring(float start, float end, float value) { return platform::ease::spring(start, end, value); }
    // The In form starts slowly and speeds up. With f(t) = t x t, going from 0 to 10 has reached
    // only 2.5 at progress 0.5.
    static float easeInQuad(float start, float end, float value) { return platform::ease::easeInQuad(start, end, value); }
    // The Out form mirrors the In form, fast first and then slowing: 0 to 10 at progress 0.5 gives
    // 7.5.
    static float easeOutQuad(float start, float end, float value) { return platform::ease::easeOutQuad(start, end, value); }
    // The InOut form runs the In shape over the first half and the Out shape over the second, so 0
    // to 10 passes 1.25 at progress 0.25 and 5 at 0.5.
    static float easeInOutQuad(float start, float end, float value) { return platform::ease::easeInOutQuad(start, end, value); }
    // Higher powers hold back longer before speeding up: 0 to 10 at progress 0.5 gives 1.25 here,
    // 0.625 for Quart and 0.3125 for Quint.
    static float easeInCubic(float start, float end, float value) { return platform::ease::easeInCubic(start, end, value); }
    static float easeOutCubic(float start, float end, float value) { return platform::ease::easeOutCubic(start, end, value); }
    static float easeInOutCubic(float start, float end, float value) { return platform::ease::easeInOutCubic(start, end, value); }
    static float easeInQuart(float start, float end, float value) { return platform::ease::easeInQuart(start, end, value); }
    static float easeOutQuart(float start, float end, float value) { return platform::ease::easeOutQuart(start, end, value); }
    static float easeInOutQuart(float start, float end, float value) { return platform::ease::easeInOutQuart(start, end, value); }
    static float easeInQuint(float start, float end, float value) { return platform::ease::easeInQuint(start, end, value); }
    static float easeOutQuint(float start, float end, float value) { return platform::ease::easeOutQuint(start, end, value); }
    static float easeInOutQuint(float start, float end, float value) { return platform::ease::easeInOutQuint(start, end, value); }
    static float easeInSine(float start, float end, float value) { return platform::ease::easeInSine(start, end, value); }
    static float easeOutSine(float start, float end, float value) { return platform::ease::easeOutSine(start, end, value); }
    static float easeInOutSine(float start, float end, float value) { return platform::ease::easeInOutSine(start, end, value); }
    static float easeInExpo(float start, float end, float value) { return platform::ease::easeInExpo(start, end, value); }
    static float easeOutExpo(float start, float end, float value) { return platform::ease::easeOutExpo(start, end, value); }
    static float easeInOutExpo(float start, float end, float value) { return platform::ease::easeInOutExpo(start, end, value); }
    static float easeInCirc(float start, float end, float value) { return platform::ease::easeInCirc(start, end, value); }
    static float easeOutCirc(float start, float end, float value) { return platform::ease::easeOutCirc(start, end, value); }
    static float easeInOutCirc(float start, float end, float value) { return platform::ease::easeInOutCirc(start, end, value); }
    static float easeInBounce(float start, float end, float value) { return platform::ease::easeInBounce(start, end, value); }
    static float easeOutBounce(float start, float end, float value) { return platform::ease::easeOutBounce(start, end, value); }
    static float easeInOutBounce(float start, float end, float value) { return platform::ease::easeInOutBounce(start, end, value); }
    // The Back curves leave the range between start and end: this one first dips behind start, and
    // easeOutBack runs past end before settling. Values that must stay in range, such as an alpha,
    // need another curve.
    static float easeInBack(float start, float end, float value) { return platform::ease::easeInBack(start, end, value); }
    static float easeOutBack(float start, float end, float value) { return platform::ease::easeOutBack(start, end, value); }
    static float easeInOutBack(float start, float end, float value) { return platform::ease::easeInOutBack(start, end, value); }
    // Has no start or end, so its signature differs from the other curves and it cannot be
    // returned as the same function pointer type; this is why ByName leaves it out.
    static float punch(float amplitude, float value) { return platform::ease::punch(amplitude, value); }
    // The Elastic curves swing around their target and so also give values outside start and end.
    static float easeInElastic(float start, float end, float value) { return platform::ease::easeInElastic(start, end, value); }
    static float easeOutElastic(float start, float end, float value) { return platform::ease::easeOutElastic(start, end, value); }
    static float easeInOutElastic(float start, float end, float value) { return platform::ease::easeInOutElastic(start, end, value); }

    // The curve of that name (punch excluded), or nullptr for an unknown name.
    static platform::ease::Curve ByName(std::string_view name) { return platform::ease::ByName(name); }
};
