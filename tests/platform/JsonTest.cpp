/*
 * Checks that text survives a trip through EscapeJson and ParseJson, and pins down what the parser
 * accepts, refuses and leaves behind after a refusal. The first test escapes a string, quotes it
 * and parses it back, so the two functions are checked against each other; the next fixes the
 * escaper's exact output. The last feeds the parser good and broken texts directly, with no
 * escaper in between.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using platform::EscapeJson;

// What the event lines and the tools write reads back, through a real JSON
// reader, as the text that went in: every ASCII byte, control characters
// included, and UTF-8.
TEST(JsonString, EveryCharacterComesBackAsItWent) {
    std::string all;
    // Starts at 0, so the string holds a real NUL; std::string keeps its length past it where a C
    // string would end.
    for (int c = 0; c < 128; ++c) all += static_cast<char>(c);
    all += "\xc3\xa9 \xf0\x9f\x8f\xb4 \xe2\x98\xa0";
    nlohmann::json back;
    std::string error;
    // EscapeJson gives the inside of a string without quotes, so the caller adds them to make a
    // whole JSON text.
    ASSERT_TRUE(platform::ParseJson("\"" + EscapeJson(all) + "\"", back, error)) << error;
    ASSERT_TRUE(back.is_string());
    EXPECT_EQ(back.get<std::string>(), all);
}

TEST(JsonString, ControlCharactersTakeTheirShortOrHexForms) {
    // The explicit length 7 keeps the final NUL in the input; built from the bare literal, the
    // string would stop before it.
    EXPECT_EQ(EscapeJson(std::string("\b\f\n\r\t\x1f\0", 7)), "\\b\\f\\n\\r\\t\\u001f\\u0000");
    EXPECT_EQ(EscapeJson("say \"arr\" \\ \xc3\xa9"), "say \\\"arr\\\" \\\\ \xc3\xa9");
}

TEST(JsonText, ReadsOneWholeTextOrSaysWhereItWentWrong) {
    struct Case {
        std::string text;
        bool ok;
        std::string value;  // for a string
    };
    const Case cases[] = {
        {R"("a\/b")", true, "a/b"},
        {R"(  "\u00e9\ud83c\udff4"  )", true, "\xc3\xa9\xf0\x9f\x8f\xb4"},
        {R"("\uD83C\uDFF4")", true, "\xf0\x9f\x8f\xb4"},
        {std::string("\"nul \\u0000 kept\""), true, std::string("nul \0 kept", 10)},
        {"no quote", false, ""},
        {R"("unterminated)", false, ""},
        {"\"raw\ttab\"", false, ""},
        {R"("\x")", false, ""},
        {R"("\u12")", false, ""},
        {R"("\ud800")", false, ""},
        {R"("\udc00")", false, ""},
        {"\"bad \xff byte\"", false, ""},
        {R"("a" "b")", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // Starts as a number, so the null check below proves that a failed parse resets the value
        // instead of leaving the old one.
        nlohmann::json out = 5;
        std::string error;
        const bool ok = platform::ParseJson(c.text, out, error);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) {
            EXPECT_EQ(out.get<std::string>(), c.value) << c.text;
        } else {
            EXPECT_TRUE(out.is_null()) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    std::string error;
    nlohmann::json out;
    EXPECT_FALSE(platform::ParseJson("{\"a\": tru}", out, error));
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind("column ", 0), 0u) << error;
}

}  // namespace
