/*
 * Plays one run of the shipped level to check when the rate page comes up and when it stops
 * coming. Completing a zone's purchase starts the wait, and stepped time brings the page up and
 * puts the joystick away. Closing leaves the question open for the next zone, while rating stores
 * a preference and opens the store address. The stages share one session, so their order matters.
 */
#include "ui/ui_rate_us.h"

#include <gtest/gtest.h>

#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/services/application.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "player/floating_joystick.h"
#include "support/shipped_level_fixture.h"
#include "ui/modal_queue.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

class RateUsTest : public testing_support::ShippedLevelFixture {
protected:
    static UIRateUs* Page() { return UIController::GetPage<UIRateUs>(); }
    // A missing page counts as not up, and a page marked as displayed still has to be active in
    // the hierarchy.
    static bool Up() {
        return Page() && Page()->IsPageDisplayed() && Page()->gameObject().activeInHierarchy();
    }
    static bool StickShown() {
        UIGame* hud = UIController::GamePage();
        return hud && hud->Joystick() && hud->Joystick()->gameObject().activeInHierarchy();
    }
};

TEST_F(RateUsTest, AsksFiveSecondsAfterAZoneIsBoughtUntilThePlayerRates) {
    ASSERT_NE(Page(), nullptr) << "the page is one of the canvas's";
    EXPECT_FALSE(Up());
    level->zones.at(1)->OnPurchaseCompleted();
    Step(4.8f);
    EXPECT_FALSE(Up()) << "not before five seconds";
    // The total is now 6.3 seconds, which leaves about 1.3 after the wait for the stars and the
    // panel to reach the end positions checked below.
    Step(1.5f);
    ASSERT_TRUE(Up());
    EXPECT_FALSE(StickShown()) << "the stick is put away under the page";
    for (const platform::RectTransform* star : Page()->starTransforms)
        EXPECT_FLOAT_EQ(star->transform().localScale().x, 1.0f) << "every star has grown";
    EXPECT_FLOAT_EQ(Page()->panel->anchoredPosition.y, 0.0f);

    Page()->CloseButton();
    Step(1.0f);
    EXPECT_FALSE(Up());
    EXPECT_TRUE(StickShown());
    EXPECT_TRUE(ModalQueue::Names().empty());
    EXPECT_FALSE(platform::Prefs::HasKey(UIRateUs::RATED_ALREADY_ID)) << "closed is not rated";

    // Asked again after the next zone; rated this time, and never asked after.
    level->zones.at(2)->OnPurchaseCompleted();
    Step(6.5f);
    ASSERT_TRUE(Up());
    Page()->RateButton();
    Step(1.0f);
    EXPECT_FALSE(Up());
    EXPECT_EQ(platform::Prefs::GetInt(UIRateUs::RATED_ALREADY_ID), 1);
    ASSERT_FALSE(platform::Application::OpenedURLs().empty());
    EXPECT_EQ(platform::Application::OpenedURLs().back(), Page()->storePageUrl);
    EXPECT_FALSE(Page()->storePageUrl.empty());
    // Asks directly, with no zone purchase behind it, so the stored rating is what keeps the page
    // down.
    Page()->RequestShow();
    Step(1.0f);
    EXPECT_FALSE(Up());
}

}  // namespace
