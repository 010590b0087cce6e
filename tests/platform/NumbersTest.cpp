#include "platform/Numbers.h"

#include <gtest/gtest.h>

namespace {

using platform::ParseWhole;

TEST(ParseWhole, OnlyTheWholeTextCounts) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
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
    EXPECT_FALSE(ParseWhole("1.5.", d));
    EXPECT_EQ(d, 0.1);
}

}  // namespace
