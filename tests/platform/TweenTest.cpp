/*
 * Runs tweens through simulated time on a headless engine and reads the object between steps, then
 * calls the easing functions directly. A tween is started from an object handle and a TweenArgs,
 * and reports its end by calling a named handler on the object's component. Positions on the way
 * get a tolerance of 0.05 because time moves in whole frames, while end positions must match as
 * floats.
 */
#include <gtest/gtest.h>

#include "platform/Ease.h"
#include "platform/Engine.h"

using namespace platform;

namespace {
class Done : public Component {
    BROADSIDE_HANDLERS(Done, Component, Handler("Finished", &Done::Finished))
public:
    void Finished(const Params& p) {
        // Counted rather than flagged, so that a callback fired twice would show.
        ++calls;
        tag = p.GetString("tag");
    }
    int calls = 0;
    std::string tag;
};
}  // namespace

TEST(Tween, MovesOverTimeAfterDelayAndCallsBack) {
    HeadlessRunner run;
    Engine& e = run.engine();
    auto& o = e.scene().Create("o");
    auto* done = o.AddComponent<Done>();
    TweenArgs a;
    a.time = 1;
    a.delay = 0.5f;
    a.easeType = "linear";
    a.value = {2, 0, 0};
    a.onComplete.method = "Finished";
    a.onComplete.params = Params{{"tag", std::string("moved")}};
    ASSERT_TRUE(e.tweens().MoveTo(o.ref(), a));
    EXPECT_FALSE(e.tweens().MoveTo(o.ref(), a)) << "an identical running tween is dropped";
    // This uses up the 0.5 s delay, so the object has not moved yet; the next 0.5 s is half of the
    // linear run from 0 to 2, which gives 1.
    run.RunFor(0.5);
    EXPECT_NEAR(o.position().x, 0, 0.05);
    run.RunFor(0.5);
    EXPECT_NEAR(o.position().x, 1, 0.05);
    // The total is now 1.55 s against 1.5 s of delay and run, so the last frame is surely past the
    // end.
    run.RunFor(0.55);
    EXPECT_FLOAT_EQ(o.position().x, 2);
    EXPECT_EQ(done->calls, 1);
    EXPECT_EQ(done->tag, "moved");
}

TEST(Tween, PathPassesThroughEveryPointAtSpeed) {
    std::vector<Vec3> pts{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    EXPECT_EQ(Tweens::PathPoint(pts, 0), pts[0]);
    Vec3 mid = Tweens::PathPoint(pts, 0.5f);
    EXPECT_NEAR(mid.x, 1, 1e-5);
    EXPECT_NEAR(mid.y, 1, 1e-5);
    EXPECT_EQ(Tweens::PathPoint(pts, 1), pts[2]);

    HeadlessRunner run;
    auto& o = run.engine().scene().Create("walker");
    TweenArgs a;
    // The path names only its goal; the object's own place is the start. That makes 2 units at
    // speed 2, or one second: x is 1 after 0.5 s and 2 by 1.1 s.
    a.path = {{2, 0, 0}};
    a.speed = 2;
    a.easeType = "linear";
    run.engine().tweens().MovePath(o.ref(), a);
    run.RunFor(0.5);
    EXPECT_NEAR(o.position().x, 1, 0.05);
    run.RunFor(0.6);
    EXPECT_FLOAT_EQ(o.position().x, 2);
}

TEST(Tween, DiesQuietlyWithItsObject) {
    HeadlessRunner run;
    auto& o = run.engine().scene().Create("o");
    TweenArgs a;
    a.value = {1, 1, 1};
    run.engine().tweens().ScaleTo(o.ref(), a);
    // Destroyed before the tween has had a frame. Nobody stops the tween, so the count must fall
    // to 0 by itself.
    run.engine().scene().Destroy(&o);
    run.RunFor(1.5);
    EXPECT_EQ(run.engine().tweens().RunningCount(), 0);
}

TEST(Ease, EveryNamedCurveRunsFromStartToEnd) {
    const char* names[] = {"linear", "spring", "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeInCubic",
                           "easeOutCubic", "easeInOutCubic", "easeInQuart", "easeOutQuart", "easeInOutQuart",
                           "easeInQuint", "easeOutQuint", "easeInOutQuint", "easeInSine", "easeOutSine",
                           "easeInOutSine", "easeInExpo", "easeOutExpo", "easeInOutExpo", "easeInCirc",
                           "easeOutCirc", "easeInOutCirc", "easeInBounce", "easeOutBounce", "easeInOutBounce",
                           "easeInBack", "easeOutBack", "easeInOutBack", "easeInElastic", "easeOutElastic",
                           "easeInOutElastic", "clerp"};
    for (const char* n : names) {
        auto f = ease::ByName(n);
        ASSERT_NE(f, nullptr) << n;
        // An exponential of the form 2^(10(t-1)) is still 1/1024 at t = 0, which over this span of
        // 20 is about 0.02; hence 0.03.
        EXPECT_NEAR(f(10, 30, 0), 10, 0.03) << n;
        EXPECT_NEAR(f(10, 30, 1), 30, 0.03) << n;
    }
    // A punch swings out and returns to rest, so it has no end value to reach and is tested apart
    // from the list.
    EXPECT_EQ(ease::punch(2, 0), 0);
    EXPECT_EQ(ease::punch(2, 1), 0);
    // From 350 up to 10 is 20 degrees, and half of that gives 360, not wrapped to 0; the long way
    // round would give 180.
    EXPECT_NEAR(ease::clerp(350, 10, 0.5f), 360, 1e-4) << "the short way round";
}
