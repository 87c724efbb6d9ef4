/*
 * Checks how text with markup is split into runs of one colour and style. The first test feeds
 * strings straight to the parser with a base colour; the second goes through a Text component,
 * whose own colour and style take the place of that base and whose richText switch turns parsing
 * off.
 */
#include <gtest/gtest.h>

#include "platform/ui/text.h"

using namespace platform;

namespace {
const Color BASE = Color::white();
const Color RED = Color::FromHex(0xFF0000);
}  // namespace

TEST(RichText, ParsesColourRunsAndLeavesOtherMarkupAsWritten) {
    struct Case {
        const char* label;
        const char* text;
        // The two flags that may follow text and colour are bold and italic; left out, both are
        // false.
        std::vector<TextRun> expected;
    };
    // Colours nest like a stack, so a closing tag returns to the colour outside it. Markup that is
    // unknown, malformed or unopened stays in the text, character for character, and does not
    // split the run.
    const Case cases[] = {
        {"plain", "Open Shop!", {{"Open Shop!", BASE}}},
        {"game string",
         "Watch Video and Get <color=#FF0000>$250</color> Dollars to Unlock This",
         {{"Watch Video and Get ", BASE}, {"$250", RED}, {" Dollars to Unlock This", BASE}}},
        {"alpha and lower case hex", "<color=#00ff0080>x</color>", {{"x", Color(0, 1, 0, 128 / 255.0f)}}},
        {"named colour", "<color=red>hot</color>", {{"hot", RED}}},
        {"nested, inner wins, outer resumes",
         "<color=#0000FF>a<color=#FF0000>b</color>c</color>",
         {{"a", Color::FromHex(0x0000FF)}, {"b", RED}, {"c", Color::FromHex(0x0000FF)}}},
        {"bold and italic", "<b>B</b><i>I</i>", {{"B", BASE, true, false}, {"I", BASE, false, true}}},
        {"left open runs to the end", "a<color=#FF0000>b", {{"a", BASE}, {"b", RED}}},
        {"stray closing tag is text", "a</color>b", {{"a</color>b", BASE}}},
        {"bad colour is text", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", BASE}}},
        {"unknown tag is text", "1 <size=40>2 < 3", {{"1 <size=40>2 < 3", BASE}}},
        {"empty runs vanish", "<color=#FF0000></color>x", {{"x", BASE}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::ParseRichText(c.text, BASE), c.expected) << c.label;
}

TEST(RichText, TextComponentFollowsItsTextColourAndSwitch) {
    Text text;
    text.text = "<color=#FF0000>9</color>/10";
    text.color = Color::black();
    ASSERT_EQ(text.Runs().size(), 2u);
    // The second run, "/10", lies outside the tag and takes the component's black, not white.
    EXPECT_EQ(text.Runs()[1].color, Color::black());
    EXPECT_EQ(text.PlainText(), "9/10");

    text.text = "<b>new</b>";
    // The component's style adds to the tag's: italic from here and bold from the markup give a
    // run with both.
    text.fontStyle = Text::FontStyle::Italic;
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{{"new", Color::black(), true, true}}));

    text.richText = false;
    EXPECT_EQ(text.PlainText(), "<b>new</b>");
}
