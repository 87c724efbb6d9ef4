/*
 * Checks that the JSON parser refuses deep nesting with an exact error text, and that Excerpt
 * shortens and cleans text for messages.
 */
#include "platform/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::JsonText::Excerpt;
using platform::JsonText::Parse;

// Nested(3) gives "[[[]]]". The depth must not be negative, as the cast would turn it into a huge
// length.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonText, RefusesWhatNestsDeeperThanTheLimitAndNothingElse) {
    struct Case {
        std::string text;
        const char* error;  // null: parsed
    };
    // Offsets count from zero, so byte 64 is the 65th bracket; 65 and 100000 levels therefore stop
    // at the same place.
    const Case cases[] = {
        {Nested(64), nullptr},
        {Nested(65), "nested deeper than 64 levels (at byte 64)"},
        {Nested(100000), "nested deeper than 64 levels (at byte 64)"},
        // Brackets inside texts are not nesting, escaped quotes included.
        {R"({"a": "[[[[\"[[[[", "b": [1]})", nullptr},
        {"{\"a\": " + Nested(3) + "", "not valid JSON (at byte 13)"},
        {"1e999", "not valid JSON (a number is out of range)"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = Parse(c.text, error);
        EXPECT_EQ(parsed.has_value(), c.error == nullptr) << c.text.substr(0, 80) << ": " << error;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.text.substr(0, 80);
        }
    }
}

TEST(JsonText, AnExcerptIsShortPrintableAndSaysWhatWasCut) {
    EXPECT_EQ(Excerpt("short"), "short");
    // The newline and the escape byte each become one question mark.
    EXPECT_EQ(Excerpt("a\nb\x1b[2J"), "a?b?[2J");
    // 1000 + 2 bytes less the 10 kept leaves 992.
    const std::string cut = Excerpt(std::string(1000, 'x') + "é", 10);
    EXPECT_EQ(cut, "xxxxxxxxxx… (992 more bytes)");
    // Never half a character: "é" is two bytes.
    EXPECT_EQ(Excerpt("aé", 2), "a… (2 more bytes)");
}

}  // namespace
