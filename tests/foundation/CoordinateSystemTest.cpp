/*
 * Checks conversion between an 800 by 480 design space, with its origin at the top left and y
 * downwards, and a scene centred on zero with y upwards. The sizes and ratios are static and
 * shared, so each test calls Reset before relying on them.
 */
#include <gtest/gtest.h>

#include "foundation/CoordinateSystem.h"

TEST(CoordinateSystemTest, DesignAndSceneMeetAtTheCentre) {
    CoordinateSystem::Reset();
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashXToSceneX(400), 0);
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToSceneY(240), 0);
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashXToSceneX(0), -400);
    // These single-axis calls shift the origin and, for y, flip the sign, but stay in design
    // units: 240 - 0 = 240, not 2.4.
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToSceneY(0), 240);
    auto expectNear = [](platform::Vec3 got, platform::Vec3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-3);
        EXPECT_NEAR(got.y, want.y, 1e-3);
        EXPECT_EQ(got.z, want.z);
    };
    expectNear(CoordinateSystem::SceneToFlash({0, 0, 0}), {400, 240, 0});
    // One scene unit is 100 design units: 400 + 4 * 100 = 800 and 240 - 2.4 * 100 = 0. The z value
    // passes through unchanged.
    expectNear(CoordinateSystem::SceneToFlash({4, 2.4f, 3}), {800, 0, 3});
    expectNear(CoordinateSystem::SceneToFlash({-4, -2.4f, 0}), {0, 480, 0});
    EXPECT_FLOAT_EQ(CoordinateSystem::getRealPos(250), 2.5f);
    EXPECT_FLOAT_EQ(CoordinateSystem::RotationFlashToScene(30), -30);
    EXPECT_FLOAT_EQ(CoordinateSystem::SceneXToFlashX(CoordinateSystem::FlashXToSceneX(123)), 123);
    EXPECT_FLOAT_EQ(CoordinateSystem::SceneYToFlashY(CoordinateSystem::FlashYToSceneY(77)), 77);
}

TEST(CoordinateSystemTest, ReinitSetsRatiosButNotTheHalves) {
    CoordinateSystem::Reset();
    CoordinateSystem::Reinit(720, 480);
    EXPECT_FLOAT_EQ(CoordinateSystem::XRatio, 800.0f / 720);
    EXPECT_FLOAT_EQ(CoordinateSystem::YRatio, 1);
    EXPECT_FLOAT_EQ(CoordinateSystem::DesignToRealX(720), 800);
    EXPECT_FLOAT_EQ(CoordinateSystem::DesignToRealY(10), 10);
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashXToSceneX(400), 0);  // halves come from the design size
    CoordinateSystem::Reinit(0, 480);  // no area: ignored
    EXPECT_FLOAT_EQ(CoordinateSystem::Clip_width, 720);
    CoordinateSystem::Reset();
    EXPECT_FLOAT_EQ(CoordinateSystem::XRatio, 1);
    EXPECT_FLOAT_EQ(CoordinateSystem::Clip_width, 800);
}
