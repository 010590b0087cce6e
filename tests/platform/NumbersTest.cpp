/*
 * Checks number parsing that accepts a text only when all of it is a number, and the C-library
 * routines that stand in for floating-point charconv. Where the standard version exists, both are
 * run on the same values and must agree; elsewhere the fixed tables alone check the fallback.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using platform::ParseWhole;

TEST(ParseWhole, OnlyTheWholeTextCounts) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Failing rows expect 5 because that is what the output holds before the call. The last one
    // has only digits but does not fit an int.
    const Case cases[] = {
        {"42", true, 42},        {"-7", true, -7},       {"0", true, 0},
        {"", false, 5},          {" 42", false, 5},      {"42 ", false, 5},
        {"+42", false, 5},       {"4x", false, 5},       {"99999999999", false, 5},
    };
    for (const Case& c : cases) {
        int out = 5;
        EXPECT_EQ(ParseWhole(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;   // untouched on failure
    }
}

TEST(ParseWhole, RealsReadBackExactly) {
    double d = 0;
    ASSERT_TRUE(ParseWhole("0.1", d));
    EXPECT_EQ(d, 0.1);
    float f = 0;
    ASSERT_TRUE(ParseWhole("-2.5e1", f));
    EXPECT_EQ(f, -25.0f);
    // The second point is left over after 1.5, so the whole text fails and d keeps the 0.1 read
    // earlier.
    EXPECT_FALSE(ParseWhole("1.5.", d));
    EXPECT_EQ(d, 0.1);
}


// The C-library fallbacks (used where the standard library has no
// floating-point charconv) give what the standard functions give.
namespace fallback {

using platform::numbers_detail::FormatFloating;
using platform::numbers_detail::ParseFloating;

// The formatter returns the end of what it wrote, so the string is built from two pointers and
// needs no closing zero.
template <class F>
std::string Fallback(F v) {
    char buf[64];
    return std::string(buf, FormatFloating(buf, buf + sizeof buf, v));
}

TEST(NumberFallback, FormatsAsTheShortestRoundTrip) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter of plain and exponent form is expected: 1e+05 has five characters against six
    // for 100000, while 123000 beats 1.23e+05. On a tie, as with 0.001 and 1e-03, the plain form
    // is used.
    const Case cases[] = {
        {0.0, "0"},          {-0.0, "-0"},      {1.0, "1"},           {400.0, "400"},
        {-12.5, "-12.5"},    {0.1, "0.1"},      {100000.0, "1e+05"},  {123000.0, "123000"}, {1e20, "1e+20"},
        {1.5e-7, "1.5e-07"}, {0.001, "0.001"},  {123456789.0, "123456789"},
        {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fallback(c.value), c.text) << c.text;
    // The value must stay a float: widened to double, 0.1f would need many more digits to read
    // back.
    EXPECT_EQ(Fallback(0.1f), "0.1");
    EXPECT_EQ(Fallback(402.25f), "402.25");
}

#if BROADSIDE_FLOAT_CHARCONV
template <class F>
std::string Standard(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(NumberFallback, AgreesWithToCharsAndFromChars) {
    // A fixed start makes each run test the same values, so a failure can be repeated. The
    // unsigned product wraps by definition.
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    for (int i = 0; i < 20000; ++i) {
        // Game-like values (design coordinates, angles) and arbitrary bit patterns.
        const double game = static_cast<double>(next() % 2000000) / 1000.0 - 1000.0;
        // next() yields 53 bits, so one draw fills the upper 53 and a second the lower 11 to make
        // a full 64-bit pattern.
        uint64_t bits = next() << 11 | (next() & 0x7ff);
        double any;
        std::memcpy(&any, &bits, sizeof any);
        for (double d : {game, any}) {
            // Arbitrary patterns include infinities and NaN, and a NaN would not even equal itself
            // after reading back.
            if (!std::isfinite(d)) continue;
            ASSERT_EQ(Fallback(d), Standard(d)) << d;
            const float f = static_cast<float>(d);
            if (std::isfinite(f)) {
                ASSERT_EQ(Fallback(f), Standard(f)) << f;
            }
            const std::string text = Standard(d);
            double back = 0;
            ASSERT_TRUE(ParseFloating(text, back)) << text;
            ASSERT_EQ(back, d) << text;
        }
    }
}
#endif

// strtod would take a leading space, a plus sign and hexadecimal; from_chars does not, so the
// fallback has to refuse them. A value too large for a double, such as 1e999, also counts as a
// failure.
TEST(NumberFallback, ReadsTheFromCharsGrammar) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"1.5", true},  {"-2", true},   {".5", true},    {"5.", true},   {"1e5", true},  {"1E-3", true},
        {"+1", false},  {" 1", false},  {"1 ", false},   {"0x10", false}, {"1e", false}, {"e5", false},
        {".", false},   {"", false},    {"1e999", false}, {"--1", false},
    };
    for (const Case& c : cases) {
        double d = 7;
        EXPECT_EQ(ParseFloating(c.text, d), c.ok) << c.text;
#if BROADSIDE_FLOAT_CHARCONV
        double s = 7;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), s);
        // from_chars is content with a number at the start: in "0x10" it reads 0 and stops at the
        // x. Only when it stops at the end of the text was the whole text a number.
        const bool standardOk = r.ec == std::errc() && r.ptr == c.text + std::strlen(c.text) && *c.text;
        EXPECT_EQ(standardOk, c.ok) << c.text;
#endif
    }
}

}  // namespace fallback

}  // namespace
