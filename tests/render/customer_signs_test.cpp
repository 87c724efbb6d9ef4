#ifdef TOYSHOP_DESKTOP_TESTS
// The sign over a customer who waits for a place in a full line, as the shipped game draws it: a wait, not
// an error.

#include <gtest/gtest.h>

#include "customers/customer_links.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "render/sprite_icons.h"
#include "support/shipped_level_fixture.h"

namespace {

using platform::render::IconKind;
using platform::render::SpriteIcons;

class CustomerSignsTest : public testing_support::ShippedLevelFixture {};

TEST_F(CustomerSignsTest, AWaitForAPlaceInLineShowsAClockNotARedCross) {
    ASSERT_TRUE(CustomerLinks::spawnIndicator);
    ICustomerIndicator* sign =
        CustomerLinks::spawnIndicator(platform::Vector3(0.0f, 6.0f, 0.0f), Item::Type::None, 1, true);
    ASSERT_NE(sign, nullptr);
    Step(0.5f);
    const platform::Image* shown = nullptr;
    for (const platform::Image* image :
         sign->IndicatorObject().GetComponentsInChildren<platform::Image>(false))
        if (image->gameObject().name() == "NoSeat") shown = image;
    ASSERT_NE(shown, nullptr) << "the no-place sign is up";
    EXPECT_EQ(SpriteIcons::Classify(shown->sprite).glyph, IconKind::Clock) << shown->sprite;
    EXPECT_NE(SpriteIcons::WordColor(shown->sprite), SpriteIcons::WordColor("red")) << shown->sprite;
    sign->Disable();
}

}  // namespace
#endif
