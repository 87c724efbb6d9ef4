/*
 * Checks that a sprite's look is derived from the words in its id. Classify splits the id into a
 * backing shape and a glyph, WordColor finds a tint, and MultiplyColor combines two packed
 * colours.
 */
#ifdef TOYSHOP_DESKTOP_TESTS
#include "render/sprite_icons.h"

#include <gtest/gtest.h>

using platform::render::IconKind;
using platform::render::IconLook;
using platform::render::SpriteIcons;

namespace {

TEST(SpriteIcons, IdsAreDrawnByTheirWords) {
    struct Case {
        const char* id;
        IconLook look;
    };
    // The first kind is the backing, the second the glyph drawn on it; either may be Unknown. A
    // colour word such as green adds no glyph.
    const Case cases[] = {
        {"joystick_ring", {IconKind::Unknown, IconKind::Ring}},
        {"joystick_knob", {IconKind::Unknown, IconKind::Knob}},
        {"hint_hand", {IconKind::Unknown, IconKind::Hand}},
        {"panel_tutorial", {IconKind::Panel, IconKind::Unknown}},
        {"button_green", {IconKind::Button, IconKind::Unknown}},
        {"button_close", {IconKind::Button, IconKind::Close}},
        {"ButtonRV", {IconKind::Unknown, IconKind::Unknown}},  // one word, not "button"
        {"icon_cash", {IconKind::Unknown, IconKind::Cash}},
        {"currency-skipit-2", {IconKind::Unknown, IconKind::Ticket}},
        {"bar_fill", {IconKind::Bar, IconKind::Unknown}},
        {"item_teddy", {IconKind::Unknown, IconKind::Toy}},
        {"", {IconKind::Unknown, IconKind::Unknown}},
        {"zzz_qqq", {IconKind::Unknown, IconKind::Unknown}},
    };
    for (const Case& c : cases) EXPECT_EQ(SpriteIcons::Classify(c.id), c.look) << c.id;
}

TEST(SpriteIcons, ColourWordsTintTheDrawing) {
    EXPECT_EQ(SpriteIcons::WordColor("button_green"), IM_COL32(0x5C, 0xC8, 0x5A, 255));
    // Without a colour word the tint is white, which leaves a colour unchanged when multiplied.
    EXPECT_EQ(SpriteIcons::WordColor("panel_bg"), IM_COL32_WHITE);
    // Channels multiply as fractions of 255, alpha included: 255 × 128 / 255 = 128.
    EXPECT_EQ(platform::render::MultiplyColor(IM_COL32(255, 128, 0, 255), IM_COL32(128, 255, 255, 128)),
              IM_COL32(128, 128, 0, 128));
}

}  // namespace
#endif
