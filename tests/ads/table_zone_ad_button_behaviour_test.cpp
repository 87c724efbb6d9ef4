/*
 * Drives the shipped level to check the on-screen button that opens an object paid for by a
 * rewarded ad. The fixture completes the purchase of every closed zone, then keeps the last zone's
 * tower, that tower's pad and the game page's button. The tests move the player on or off the pad
 * and step game time before reading the button, because its state follows from the simulation.
 * Between them they cover when it shows, where it stands on the screen and what one press costs.
 */
#include "ads/table_zone_ad_button_behaviour.h"

#include <gtest/gtest.h>

#include "economy/purchase_area_behaviour.h"
#include "level/zone.h"
#include "platform/screen.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/power_ups_fixture.h"
#include "tables/table_behaviour.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

/// The shipped level with the arcade hall open: its prize tower opens on a rewarded ad.
class ZoneAdButtonTest : public power_ups_test::PowerUpsFixture {
protected:
    void SetUp() override {
        PowerUpsFixture::SetUp();
        // Completes each closed zone's purchase directly instead of playing up to it. Zones that
        // are already open are skipped, so no zone is completed twice.
        for (Zone* zone : level->zones)
            if (!zone->IsOpened()) zone->OnPurchaseCompleted();
        Step(2.0f);
        tower = level->zones.back()->AutoMachine;
        ASSERT_NE(tower, nullptr);
        pad = tower->GetPurchaseAreaBehaviour();
        ASSERT_NE(pad, nullptr);
        // The button belongs to the game page, not to the pad, so a test has to ask
        // PurchaseObject() which object it currently stands for.
        button = UIController::GamePage()->tableZoneAdButtonBehaviour;
        ASSERT_NE(button, nullptr);
    }
    /// Steps onto the tower's pad and waits for the button, well before the pad's own fill would end.
    void ComeToThePad() {
        MoveTo(pad->transform().position());
        Step(0.2f);
    }
    // Needs both the button's own state and an active chain of parents, so a button under a hidden
    // page counts as not shown.
    bool ButtonShown() const { return button->IsActive() && button->gameObject().activeInHierarchy(); }

    // These point into the current game. The last test starts new games in its own body and relies
    // on SetUp to point them at the new objects.
    TableBehaviour* tower = nullptr;
    PurchaseAreaBehaviour* pad = nullptr;
    TableZoneAdButtonBehaviour* button = nullptr;
};

TEST_F(ZoneAdButtonTest, TheRewardedPadShowsHowItIsPaidAndTheButtonComesAndGoesWithThePlayer) {
    EXPECT_TRUE(tower->IsOpenedOnRewarded()) << "the level data marks the prize tower";
    EXPECT_TRUE(pad->IsOpenedOnRewarded());
    EXPECT_FALSE(pad->amountText->gameObject().activeSelf()) << "no price that money could pay";
    EXPECT_TRUE(pad->watchAdText->gameObject().activeSelf());
    // One skip-it in hand is enough to turn the pad from its advert text to its icon, and the
    // button checked below follows the same choice.
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    Step(0.1f);
    EXPECT_TRUE(pad->skipItIcon->gameObject().activeSelf()) << "a skip-it gained switches the pad's look";
    EXPECT_FALSE(pad->watchAdText->gameObject().activeSelf());

    EXPECT_FALSE(ButtonShown());
    ComeToThePad();
    ASSERT_TRUE(ButtonShown());
    EXPECT_EQ(button->PurchaseObject(), tower);
    EXPECT_TRUE(button->skipItObject->activeSelf());
    EXPECT_FALSE(button->rewardedAdObject->activeSelf());

    MoveTo(pad->transform().position() + platform::Vector3(0.0f, 0.0f, -12.0f));
    Step(0.5f);
    EXPECT_FALSE(ButtonShown()) << "gone with the player";
    ComeToThePad();
    EXPECT_TRUE(ButtonShown()) << "and back with them";
}

TEST_F(ZoneAdButtonTest, HangsOverTheObjectAndStaysOnScreenAtEverySize) {
    // Two portrait sizes of the same 9:16 shape, the second twice the first, and one landscape
    // size.
    struct Size {
        int w, h;
    } sizes[] = {{540, 960}, {1080, 1920}, {1280, 720}};
    ComeToThePad();
    Step(2.0f);  // the camera catches up with the player
    int onThePoint = 0;
    for (const Size& size : sizes) {
        platform::Screen::SetResolution(size.w, size.h);
        // The new size needs some frames to reach the layout and the button's position before they
        // are measured.
        Step(0.5f);
        ASSERT_TRUE(ButtonShown());
        const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
        const platform::Rect rect = button->GetComponent<platform::RectTransform>()->GetScreenRect();
        const platform::Rect screen{0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h)};
        // Two opposite corners are enough, since the rectangle's sides run parallel to the
        // screen's.
        EXPECT_TRUE(screen.Contains({rect.x, rect.y}) && screen.Contains({rect.xMax(), rect.yMax()})) << at;
        // The expected point is worked out anew for every size, from the same offset the button's
        // class declares, because the projection depends on the resolution.
        const platform::Vector3 over = UIController::WorldToScreen(
            tower->transform().position() + TableZoneAdButtonBehaviour::OFFSET_POSITION);
        const platform::Rect area = UIController::WorldUIArea();
        // Where the point over the object leaves room, the button's lower edge's middle stands on it.
        if (over.x - rect.width / 2 > area.x && over.x + rect.width / 2 < area.xMax() && over.y > area.y &&
            over.y + rect.height < area.yMax()) {
            EXPECT_NEAR(rect.center().x, over.x, 1.0f) << at;
            EXPECT_NEAR(rect.y, over.y, 1.0f) << at;
            // Counts the sizes at which the position was really compared. Without the total
            // checked after the loop, a button pushed aside at every size would skip these checks
            // unnoticed.
            ++onThePoint;
        }
        // Laid out in canvas units: the same share of the screen's width on both portrait sizes.
        if (size.w != 1280) {
            // 320/1080 of the width is 160 pixels on the 540 wide screen and 320 on the 1080 wide
            // one.
            EXPECT_NEAR(rect.width / size.w, 320.0f / 1080.0f, 1e-3f) << at;
        }
    }
    EXPECT_EQ(onThePoint, 3) << "the player stands by the pad: the point over the tower is in view";
}

TEST_F(ZoneAdButtonTest, OnePressBuysTheObjectForOneSkipItOrARewardedVideo) {
    // The ending matters only in the rows without skip-its, since a skip-it pays before any video
    // is needed.
    struct Case {
        const char* what;
        int skipIts;
        platform::AdEnding ending;
        bool opens;
        int skipItsLeft;
    } cases[] = {
        {"two skip-its", 2, platform::AdEnding::Rewarded, true, 1},
        {"a video watched to its end", 0, platform::AdEnding::Rewarded, true, 0},
        {"a video closed early", 0, platform::AdEnding::ClosedEarly, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a new game, the arcade hall open again.
        TearDown();
        // gtest has already run SetUp once, so the first pass discards that game, and the last
        // pass leaves its own for gtest to tear down.
        SetUp();
        RewardedVideos(c.ending);
        CurrenciesController::Add(Currency::Type::SkipIt, c.skipIts);
        ComeToThePad();
        ASSERT_TRUE(ButtonShown());
        button->OnButtonClick();
        // A press paid with a skip-it takes effect in the next frame, so a single step of 1/60 s
        // must open the tower.
        if (c.skipIts > 0) {
            EXPECT_FALSE(tower->IsOpened()) << "bought the next frame";
            Step(1.0f / 60.0f);
        } else {
            // Step off the pad while the video plays, so its own fill does not ask for a second one.
            MoveTo(pad->transform().position() + platform::Vector3(0.0f, 0.0f, -12.0f));
            WatchVideo();
        }
        EXPECT_EQ(tower->IsOpened(), c.opens);
        // Leaves time for a late second charge to show up: from two skip-its exactly one must
        // remain.
        Step(3.0f);
        EXPECT_EQ(SkipIts(), c.skipItsLeft) << "one skip-it, however the pad's own fill ends";
        if (c.opens) {
            EXPECT_EQ(tower->PlacedCurrencyAmount(), tower->PriceAmount()) << "the missing amount was placed";
            EXPECT_FALSE(ButtonShown());
        }
    }
}

}  // namespace
