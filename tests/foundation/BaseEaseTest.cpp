/*
 * Checks a family of interpolation curves, which take a start, an end and a progress value, at
 * their end points and through lookup by name. A table pairs each name with its function so that
 * one loop puts all of them through the same checks. The punch curve, the angle curve's direction
 * and clamping have their own test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "foundation/BaseEase.h"

TEST(BaseEaseTest, EveryCurveStartsAtStartAndEndsAtEnd) {
    using Curve = float (*)(float, float, float);
    const std::pair<const char*, Curve> curves[] = {
        {"linear", BaseEase::linear}, {"clerp", BaseEase::clerp}, {"spring", BaseEase::spring},
        {"easeInQuad", BaseEase::easeInQuad}, {"easeOutQuad", BaseEase::easeOutQuad},
        {"easeInOutQuad", BaseEase::easeInOutQuad}, {"easeInCubic", BaseEase::easeInCubic},
        {"easeOutCubic", BaseEase::easeOutCubic}, {"easeInOutCubic", BaseEase::easeInOutCubic},
        {"easeInQuart", BaseEase::easeInQuart}, {"easeOutQuart", BaseEase::easeOutQuart},
        {"easeInOutQuart", BaseEase::easeInOutQuart}, {"easeInQuint", BaseEase::easeInQuint},
        {"easeOutQuint", BaseEase::easeOutQuint}, {"easeInOutQuint", BaseEase::easeInOutQuint},
        {"easeInSine", BaseEase::easeInSine}, {"easeOutSine", BaseEase::easeOutSine},
        {"easeInOutSine", BaseEase::easeInOutSine}, {"easeInExpo", BaseEase::easeInExpo},
        {"easeOutExpo", BaseEase::easeOutExpo}, {"easeInOutExpo", BaseEase::easeInOutExpo},
        {"easeInCirc", BaseEase::easeInCirc}, {"easeOutCirc", BaseEase::easeOutCirc},
        {"easeInOutCirc", BaseEase::easeInOutCirc}, {"easeInBounce", BaseEase::easeInBounce},
        {"easeOutBounce", BaseEase::easeOutBounce}, {"easeInOutBounce", BaseEase::easeInOutBounce},
        {"easeInBack", BaseEase::easeInBack}, {"easeOutBack", BaseEase::easeOutBack},
        {"easeInOutBack", BaseEase::easeInOutBack}, {"easeInElastic", BaseEase::easeInElastic},
        {"easeOutElastic", BaseEase::easeOutElastic}, {"easeInOutElastic", BaseEase::easeInOutElastic},
    };
    for (const auto& [name, curve] : curves) {
        SCOPED_TRACE(name);
        // Expo has no special case at the ends: 2^-10 of the span is its error there.
        const float tolerance = std::string(name).find("Expo") != std::string::npos ? 0.1f : 1e-3f;
        EXPECT_NEAR(curve(10, 110, 0), 10, tolerance);
        EXPECT_NEAR(curve(10, 110, 1), 110, tolerance);
        // The span here is 1 instead of 100, so the tolerance shrinks by the same factor: 0.001
        // for Expo against an error of about 0.00098.
        EXPECT_NEAR(curve(-2, -1, 0), -2, tolerance / 100);
        EXPECT_NEAR(curve(-2, -1, 1), -1, tolerance / 100);
        // Each is also reachable by its name, as the tweens ask for it.
        auto byName = BaseEase::ByName(name);
        ASSERT_NE(byName, nullptr);
        // The curves agree at 0 and 1, so a name bound to the wrong function would show only in
        // between. Exact equality holds because the same function gets the same input.
        EXPECT_EQ(byName(10, 110, 0.37f), curve(10, 110, 0.37f));
    }
    // An unknown name gives null, so a caller has to test the result before calling it.
    EXPECT_EQ(BaseEase::ByName("easeSideways"), nullptr);
}

TEST(BaseEaseTest, PunchIsZeroAtBothEndsAndClerpTakesTheShortWay) {
    EXPECT_FLOAT_EQ(BaseEase::punch(3, 0), 0);
    EXPECT_FLOAT_EQ(BaseEase::punch(3, 1), 0);
    EXPECT_NE(BaseEase::punch(3, 0.1f), 0);
    EXPECT_NEAR(BaseEase::clerp(350, 10, 0.5f), 360, 1e-3);  // through 0, not back through 180
    // Going down from 10 to 350 is 20 degrees, and half of that ends at 0. The opposite case above
    // counts up to 360, so results are not wrapped into one range.
    EXPECT_NEAR(BaseEase::clerp(10, 350, 0.5f), 0, 1e-3);
    EXPECT_NEAR(BaseEase::linear(0, 10, 2), 10, 1e-6);  // clamped
}
