/*
 * Checks how long a trail's flight takes for its distance, and that the line drawn along it
 * outlives the flight by about half a second and then goes too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EffectsTestSupport.h"
#include "effects/TrailLine1.h"

TEST(TrailLine1Test, FlightTimeFollowsTheDistance) {
    EffectsRunner fx;
    // The three pairs agree with distance / 4 held between 0.4 and 1.0: 0.25 is raised to 0.4,
    // 0.75 stays, 2.0 is cut to 1.0.
    for (auto [dist, time] : {std::pair{1.0f, 0.4f}, std::pair{3.0f, 0.75f}, std::pair{8.0f, 1.0f}}) {
        auto& o = fx.engine.templates().Instantiate("TrailLine1", &fx.page);
        auto* trail = o.GetComponent<TrailLine1>();
        trail->init({-4, 0, 0}, {-4 + dist, 0, 0});
        EXPECT_FLOAT_EQ(trail->FlightTime(), time) << dist;
    }
}

TEST(TrailLine1Test, HeadFliesToTheEndTurnsAndLingersHalfASecond) {
    EffectsRunner fx;
    auto& o = fx.engine.templates().Instantiate("TrailLine1", &fx.page);
    auto* trail = o.GetComponent<TrailLine1>();
    trail->init({-2, -1, 0}, {1, 1, 0});
    // Taken before the run, since trail dies with the flight object while the line, a child of the
    // page, lives on.
    auto line = trail->Line();
    ASSERT_TRUE(line);
    EXPECT_NE(&line->gameObject(), &o);
    EXPECT_EQ(line->gameObject().parent(), &fx.page);  // beside the flight, not under it
    ASSERT_NE(line->head(), nullptr);
    const auto flight = o.ref();

    fx.run.RunUntil([&] { return !flight; }, 2);
    ASSERT_FALSE(flight);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->gameObject().position().x, 1, 1e-3);
    EXPECT_NEAR(line->gameObject().position().y, 1, 1e-3);
    const float heading = line->head()->rotation();
    EXPECT_NE(heading, 0);  // it has turned along its way

    fx.run.RunFor(0.45);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->head()->rotation(), heading);
    fx.run.RunFor(0.1);
    EXPECT_FALSE(line);
}
