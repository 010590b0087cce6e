/*
 * Checks how text is cut into fields at a separator, and how a field becomes a number or is
 * refused, with literal inputs and exact results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"

namespace {

// Copies each piece into an owned string, so a whole split can be compared with a vector in one
// check.
std::vector<std::string> Fields(std::string_view text, char separator) {
    std::vector<std::string> out;
    for (std::string_view f : platform::Split(text, separator)) out.emplace_back(f);
    return out;
}

// Stored lists ("|"), map fields (",") and layout entries keep every field,
// empty ones too, so a count check sees a short or padded list.
TEST(Text, SplitKeepsEveryFieldEmptyOnesToo) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Fields("", '|'), V{""});
    EXPECT_EQ(Fields("7", '|'), V{"7"});
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(Fields("a||b", '|'), (V{"a", "", "b"}));
    EXPECT_EQ(Fields("a|", '|'), (V{"a", ""}));
    EXPECT_EQ(Fields("|a", '|'), (V{"", "a"}));
    EXPECT_EQ(Fields("1,2|3", ','), (V{"1", "2|3"}));
}

TEST(Text, FieldsReadAsNumbersWithBlanksAroundThem) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12}, {"  12", true, 12}, {"12\r\n", true, 12}, {"\t-3 ", true, -3},
        {"", false, 0},   {"   ", false, 0},  {"1 2", false, 0},    {"12x", false, 0},
        {"+5", false, 0}, {"99999999999", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        // The refused cases expect 0, the value v starts with, so a partial write, such as 12 from
        // "12x", would show.
        EXPECT_EQ(platform::ParseField(c.text, v), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(v, c.value) << "'" << c.text << "' (untouched when refused)";
    }
    float f = 0;
    EXPECT_TRUE(platform::ParseField(" 578.5 ", f));
    // 578.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(f, 578.5f);
    EXPECT_EQ(platform::Trim(" \t x y \n"), "x y");
    EXPECT_EQ(platform::Trim(" \r\n\t "), "");
}

}  // namespace
