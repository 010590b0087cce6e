#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>

#include "foundation/MyArray.h"
#include "foundation/Utility.h"
#include "platform/Services.h"

TEST(UtilityTest, GetAngleTable) {
    struct Case {
        float xs, ys, xt, yt, angle;
    };
    // Y grows downwards and angles run clockwise from up, in degrees. Results are not brought into
    // 0 to 360: down-right is -225, which is 135 less a full turn. In the 60 degree row, x grows
    // by the root of 3 while y falls by 1.
    const Case cases[] = {
        {0, 0, 0, -10, 0},      // up
        {0, 0, 10, 0, 90},      // right
        {0, 0, 0, 10, 180},     // down
        {0, 0, -10, 0, 270},    // left
        {0, 0, 10, 10, -225},   // down-right: not normalised
        {0, 0, -10, -10, -45},  // up-left
        {0, 0, 10, -10, 45},    // up-right
        {0, 0, -10, 10, 225},   // down-left
        {100, 200, 100 + 1.732051f, 199, 60},
        {0, 0, 0, 0, 0},        // equal points: no bearing, reported as up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs << "," << c.ys << " -> " << c.xt << "," << c.yt);
        EXPECT_NEAR(Utility::GetAngle(c.xs, c.ys, c.xt, c.yt), c.angle, 1e-3);
    }
}

TEST(UtilityTest, RandRangeIncludesBothEnds) {
    platform::Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int v = Utility::randRange(random, 0, 2);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Utility::randRange(random, 1, 1), 1);
    // With the ends reversed the first one is returned.
    EXPECT_EQ(Utility::randRange(random, 5, 3), 5);

    // Bound to a source, the short form draws from it: same seed, same run.
    platform::Random a(7), b(7);
    Utility::UseRandom(&a);
    const int first = Utility::randRange(0, 1000);
    // The binding is shared by later callers, so it is undone before the local source goes out of
    // scope.
    Utility::UseRandom(nullptr);
    EXPECT_EQ(first, Utility::randRange(b, 0, 1000));
    const int unbound = Utility::randRange(0, 9);  // private source: still in range
    EXPECT_GE(unbound, 0);
    EXPECT_LE(unbound, 9);
}

TEST(UtilityTest, DistanceAndReplace) {
    EXPECT_FLOAT_EQ(Utility::md(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(Utility::md(3, 4, 3, 4), 0);
    EXPECT_EQ(Utility::replace("1|2|3", "|", ", "), "1, 2, 3");
    // Matches are taken from the left without overlap: the first two letters become b and the
    // third stays. An empty search text changes nothing.
    EXPECT_EQ(Utility::replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Utility::replace("abc", "", "x"), "abc");
    EXPECT_EQ(Utility::replace("", "a", "x"), "");
}

// The simulator's outputs must not move by a bit when the bots measure with
// the inline Hypot instead of the library's: the same float for every input.
TEST(UtilityTest, HypotIsTheLibrarysBitForBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float table[][2] = {{0, 0},          {3, 4},           {-3, 4},       {1e-30f, 1e-30f}, {1e30f, 1e30f},
                              {3.4e38f, 3.4e38f}, {36, 0},       {25.5f, 25.5f}, {1e-45f, 0},     {0.1f, 0.2f},
                              {inf, nan},      {nan, 1},         {-inf, 2}};
    for (auto& c : table) {
        const float want = std::hypot(c[0], c[1]), got = Utility::Hypot(c[0], c[1]);
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << c[0] << ", " << c[1];
        else
            EXPECT_EQ(got, want) << c[0] << ", " << c[1];
    }
#ifdef __EMSCRIPTEN__
    // The browser's maths library is not glibc's: its last bits differ.
    GTEST_SKIP() << "the random patterns are compared with glibc's hypotf only";
#endif
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> design(-900, 900);
    std::uniform_int_distribution<uint32_t> bits;
    int mismatches = 0;
    for (int i = 0; i < 400000; ++i) {
        float x = design(gen), y = design(gen);
        if (i % 2) {   // any finite float pattern too
            uint32_t a = bits(gen), b = bits(gen);
            std::memcpy(&x, &a, 4);
            std::memcpy(&y, &b, 4);
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
        }
        if (Utility::Hypot(x, y) != std::hypot(x, y)) ++mismatches;
        const float reach = std::fabs(design(gen)) / 10;
        if (Utility::HypotAtMost(x, y, reach) != (std::hypot(x, y) <= reach)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    // Right at the edge of a hit.
    EXPECT_TRUE(Utility::HypotAtMost(36, 0, 36));
    EXPECT_FALSE(Utility::HypotAtMost(std::nextafter(36.0f, 40.0f), 0, 36));
    EXPECT_FALSE(Utility::HypotAtMost(nan, 0, 36));
}

TEST(MyArrayTest, KeepsOrderAndDuplicates) {
    MyArray a;
    EXPECT_EQ(a.Count(), 0);
    a.Add(3);
    a.Add(3);
    a.Add(5);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_TRUE(a.Contains(3));
    EXPECT_FALSE(a.Contains(4));
    EXPECT_EQ(a.Get(2), 5);
}
