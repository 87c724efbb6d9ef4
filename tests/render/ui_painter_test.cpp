/*
 * Checks how rich text is laid out into lines. Markup is parsed into coloured runs, and LayoutText
 * measures them with the given fonts and splits them into lines of coloured pieces. The tests then
 * read back the text, widths and colours of those pieces.
 */
#ifdef TOYSHOP_DESKTOP_TESTS
#include "render/ui_painter.h"

#include <gtest/gtest.h>

#include "platform/ui/text.h"

using platform::Color;
using platform::Text;
using platform::render::TextLine;
using platform::render::UIFonts;
using platform::render::UIPainter;

namespace {

/// A dear-imgui context with its built-in font: text can be measured without a window.
class ImGuiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the texture builds the font atlas, adding the default font when none was
        // loaded. Fonts[0] exists and can measure text only after this call.
        ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        fonts.regular = fonts.bold = ImGui::GetIO().Fonts->Fonts[0];
    }
    // The font pointers belong to the context's atlas and dangle once it is destroyed.
    void TearDown() override { ImGui::DestroyContext(); }
    UIFonts fonts;
};

TEST_F(ImGuiFixture, TextWrapsAtSpacesAndKeepsColouredRuns) {
    const auto runs =
        Text::ParseRichText("Stock the <color=#FF0000>red shelves</color> with toys", Color::white());
    const float size = 20.0f;
    // The width just fits the text up to "red", so the wrap falls inside the coloured run and
    // "shelves" starts a new line.
    const float wide = fonts.regular->CalcTextSizeA(size, 1e9f, 0.0f, "Stock the red").x + 1.0f;
    const std::vector<TextLine> lines = UIPainter::LayoutText(runs, size, wide, fonts, 1.0f);
    ASSERT_GE(lines.size(), 2u);
    std::string red;
    for (const TextLine& line : lines) {
        EXPECT_LE(line.width, wide + 0.5f);
        for (const auto& piece : line.pieces)
            if (piece.color == IM_COL32(255, 0, 0, 255)) red += piece.text;
    }
    EXPECT_EQ(red, "redshelves");  // the coloured run, broken across the lines where it wraps
    EXPECT_EQ(lines.front().pieces.front().text, "Stock the ");
    // Nothing is lost or doubled by the wrapping (the spaces at breaks go).
    std::string plain;
    for (const TextLine& line : lines)
        for (const auto& piece : line.pieces) plain += piece.text;
    // Each break swallows one space. The full text has 31 characters, so three lines would hold
    // 29, and 29 + 3 - 1 = 31.
    EXPECT_EQ(plain.size() + lines.size() - 1, std::string("Stock the red shelves with toys").size());
}

TEST_F(ImGuiFixture, NewlinesBreakAndAWordTooLongForTheBoxStaysWhole) {
    const auto runs = Text::ParseRichText("Supercalifragilistic\nok", Color::white());
    const std::vector<TextLine> lines = UIPainter::LayoutText(runs, 20.0f, 10.0f, fonts, 0.5f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pieces.at(0).text, "Supercalifragilistic");
    EXPECT_EQ(lines[1].pieces.at(0).text, "ok");
    // Opaque white at half canvas alpha gives 0.5 × 255 = 127.5, rounded to 128.
    EXPECT_EQ((lines[1].pieces[0].color >> IM_COL32_A_SHIFT) & 0xFF, 128u);  // the canvas alpha is applied
}

}  // namespace
#endif
