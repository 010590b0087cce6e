/*
 * Checks JSON strings both ways, escaping bytes and reading a quoted string back. The reader moves
 * the position past the closing quote on success, so a caller can continue from there; on failure
 * it returns false with an error text.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::EscapeJson;
using platform::ReadJsonString;

TEST(JsonString, EveryByteComesBackAsItWent) {
    std::string all;
    // The counter is an int because a char could never reach 256.
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    std::string quoted = "\"";
    platform::AppendJsonEscaped(quoted, all);
    quoted += '"';
    size_t pos = 0;
    std::string back, error;
    ASSERT_TRUE(ReadJsonString(quoted, pos, back, error)) << error;
    EXPECT_EQ(back, all);
    EXPECT_EQ(pos, quoted.size());
}

TEST(JsonString, ControlCharactersTakeTheirShortOrHexForms) {
    // The explicit length of 7 keeps the final zero byte, which a plain C string would cut off.
    EXPECT_EQ(EscapeJson(std::string("\b\f\n\r\t\x1f\0", 7)), "\\b\\f\\n\\r\\t\\u001f\\u0000");
    EXPECT_EQ(EscapeJson("say \"arr\" \\ \xc3\xa9"), "say \\\"arr\\\" \\\\ \xc3\xa9");
}

TEST(JsonString, ReadingStopsPastTheClosingQuoteOrSaysWhy) {
    struct Case {
        const char* text;
        bool ok;
        std::string value;
        size_t end;
    };
    const Case cases[] = {
        {R"("a\/b" tail)", true, "a/b", 6},
        {R"("\u00e9\ud83c\udff4")", true, "\xc3\xa9\xf0\x9f\x8f\xb4", 20},
        {R"("\uD83C\uDFF4")", true, "\xf0\x9f\x8f\xb4", 14},
        {"no quote", false, "", 0},
        {R"("unterminated)", false, "", 0},
        {"\"raw\ttab\"", false, "", 0},
        {R"("\x")", false, "", 0},
        {R"("\u12")", false, "", 0},
        {R"("\ud800")", false, "", 0},
        {R"("\udc00")", false, "", 0},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        std::string out, error;
        const bool ok = ReadJsonString(c.text, pos, out, error);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) {
            EXPECT_EQ(out, c.value) << c.text;
            EXPECT_EQ(pos, c.end) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

}  // namespace
