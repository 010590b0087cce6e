/*
 * Drives BaseSpriteAnim in a live scene and judges it by the position, scale, tweens and pause
 * flags it leaves behind. A test makes an object, picks the motion with "Type" in init, then steps
 * simulated time and reads the object back. Pausing is a request: after PauseAnim the motion may
 * run on, and RealPause tells when it has stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectsTestSupport.h"
#include "effects/BaseSpriteAnim.h"

namespace {

struct AnimTest : ::testing::Test {
    EffectsRunner fx;
    // Object names are numbered from a static counter, so without this reset the BaseSprite0 and
    // Base_Id checks would depend on the tests run before.
    void SetUp() override { BaseSpriteAnim::ResetStatics(); }
    BaseSpriteAnim& Make(float y = 0.5f) {
        platform::GameObject& o = fx.engine.scene().Create("anim", &fx.page);
        o.SetLocalPosition({1, y, 0});
        return *o.AddComponent<BaseSpriteAnim>();
    }
};

}  // namespace

TEST_F(AnimTest, KindsThatDoNotMoveOnlyGetTheirName) {
    for (int type : {2, 5}) {
        BaseSpriteAnim& a = Make();
        a.init(platform::Params{{"Type", type}});
        EXPECT_FALSE(a.isRunning());
        fx.run.RunFor(2);
        EXPECT_EQ(a.gameObject().localPosition(), (platform::Vec3{1, 0.5f, 0}));
        EXPECT_FLOAT_EQ(a.gameObject().localScale().x, 1);
    }
    EXPECT_NE(fx.page.FindChild("BaseSprite0"), nullptr);
    EXPECT_NE(fx.page.FindChild("BaseSprite1"), nullptr);
    EXPECT_EQ(BaseSpriteAnim::Base_Id, 2);
}

TEST_F(AnimTest, PulseGrowsAndShrinksAroundItsRestScale) {
    BaseSpriteAnim& a = Make();
    a.init(platform::Params{{"Type", 3}});
    float lo = 10, hi = -10;
    for (int i = 0; i < 120; ++i) {  // two seconds: one whole cycle and more
        fx.run.Step();
        const float s = a.gameObject().localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    EXPECT_NEAR(lo, 0.92f, 0.01f);
}

TEST_F(AnimTest, StartedPausedNothingMovesUntilResumeThenWaitsAtLeastAThirdOfASecond) {
    BaseSpriteAnim& a = Make();
    a.init(platform::Params{{"Type", 3}, {"Pause", true}});
    fx.run.RunFor(2);
    EXPECT_FLOAT_EQ(a.gameObject().localScale().x, 1);
    a.ResumeAnim();
    // Still at rest after 0.3 s but grown by 0.5 s: the wait ends between the two.
    fx.run.RunFor(0.3);
    EXPECT_FLOAT_EQ(a.gameObject().localScale().x, 1);
    fx.run.RunFor(0.2);
    EXPECT_GT(a.gameObject().localScale().x, 1);
}

TEST_F(AnimTest, PauseDuringABobFinishesTheCycleAtTheRestPosition) {
    BaseSpriteAnim& a = Make(0.5f);
    a.init(platform::Params{{"Type", 1}});
    ASSERT_TRUE(fx.run.RunUntil([&] { return a.Move_Direct == 1; }, 3));
    a.PauseAnim();
    float lowest = 1;
    // Reaching the bottom of the bob, 0.08 below rest, after the pause was asked for shows that
    // the cycle is finished and not cut short.
    fx.run.RunUntil([&] {
        lowest = std::min(lowest, a.gameObject().localPosition().y);
        return a.RealPause;
    }, 5);
    ASSERT_TRUE(a.RealPause);
    EXPECT_NEAR(lowest, 0.5f - 0.08f, 0.005f);  // phases 2 and 3 ran
    const float rest = a.gameObject().localPosition().y;
    EXPECT_NEAR(rest, 0.5f, 0.005f);
    fx.run.RunFor(2);
    EXPECT_EQ(a.gameObject().localPosition().y, rest);

    a.ResumeAnim();
    fx.run.RunFor(0.5);
    EXPECT_GT(a.gameObject().localPosition().y, 0.5f);
}

TEST_F(AnimTest, ShakeWithoutWaitShakesAboutEveryThirdOfASecond) {
    BaseSpriteAnim& a = Make();
    a.init(platform::Params{{"Type", 4}});
    int shakes = 0;
    bool wasShaking = false;
    for (int i = 0; i < 180; ++i) {  // three seconds
        fx.run.Step();
        const bool shaking = fx.engine.tweens().RunningCount(a.objectRef()) > 0;
        // Only the change from still to shaking counts, so a shake lasting several frames adds
        // one. 7 to 10 in three seconds is one every 0.3 to 0.43 s.
        if (shaking && !wasShaking) ++shakes;
        wasShaking = shaking;
    }
    EXPECT_GE(shakes, 7);
    EXPECT_LE(shakes, 10);
    a.PauseAnim();
    fx.run.RunFor(0.5);
    EXPECT_TRUE(a.RealPause);
}
