/*
 * Drives the HR window the way a player does, from the counter on the HUD through its hire and
 * upgrade tabs to its closing. Purchases go through the panels' own button handlers, and the
 * results are read back from the zone, the currencies and the widgets. Time is stepped between a
 * press and its checks so that the window and its panels can catch up. The last case opens the
 * window while another panel is up and checks that it waits for its turn.
 */
#include "ui/ui_secretary_window.h"

#include <gtest/gtest.h>

#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/upgrades_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_selection_controller.h"
#include "player/floating_joystick.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/doctor_ui_panel.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"
#include "ui/upgrade_ui_panel.h"

namespace {

/// The shipped level with the shop's HR office bought: the staff counter opens the HR window.
class SecretaryWindowTest : public testing_support::ShippedLevelFixture {
protected:
    // The base set-up has to come first, because it provides the level whose first zone is used
    // here. Buying that zone's office makes the counter appear, and the two seconds let it do so
    // before a case presses it. The listener goes in last and counts into this fixture.
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        shop = level->zones.at(0);
        ASSERT_FALSE(shop->secretaryBehaviours.empty());
        shop->secretaryBehaviours.front()->OnPurchaseCompleted();
        Step(2.0f);
        hud = UIController::GamePage();
        window = hud->secretaryWindow;
        ASSERT_NE(window, nullptr);
        TutorialController::OnNurseHiredEvent.Add([this] { ++hiredEvents; });
    }
    // Returns void because a failed ASSERT leaves the function it stands in with a plain return.
    void OpenFromTheCounter() {
        ASSERT_TRUE(hud->workerIcon && hud->workerIcon->activeInHierarchy())
            << "an open office shows the counter";
        auto* counter = hud->workerIcon->GetComponent<platform::Button>();
        ASSERT_NE(counter, nullptr) << "the counter is a button";
        counter->Press();
        Step(1.0f);
    }
    bool Up() const { return window->IsPageDisplayed() && window->gameObject().activeInHierarchy(); }
    // A panel without a canvas group has nothing to dim it, so it reads as fully opaque.
    static float Alpha(const platform::Component* panel) {
        const auto* group = panel->GetComponent<platform::CanvasGroup>();
        return group ? group->alpha : 1.0f;
    }
    static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

    Zone* shop = nullptr;
    UIGame* hud = nullptr;
    UISecretaryWindow* window = nullptr;
    int hiredEvents = 0;
};

TEST_F(SecretaryWindowTest, TheHireTabShowsHiredNextAndLaterSlotsAndHiresTheNextWorker) {
    OpenFromTheCounter();
    ASSERT_TRUE(Up());
    EXPECT_EQ(window->currentTab, UISecretaryWindow::TAB_HIRE);
    EXPECT_FALSE(hud->Joystick()->gameObject().activeSelf()) << "the stick is put away";
    const auto& offers = shop->nurseZoneSettings.nurseSettings;
    // The slot table below reads the first three panels and the price of the second offer, so
    // fewer offers or panels must stop the case here.
    ASSERT_GE(offers.size(), 3u);
    ASSERT_GE(window->doctorUIPanels.size(), offers.size());

    // Adds the exact price of the first worker, so the purchase does not depend on a larger
    // balance.
    CurrenciesController::Add(Currency::Type::Money, offers[0].price);
    window->doctorUIPanels[0]->PurchaseButton();
    Step(0.5f);
    EXPECT_EQ(shop->nurseZoneSettings.openedNurses, 1);
    EXPECT_EQ(shop->activeNurseBehaviours.size(), 1u) << "the worker is spawned";
    // Three slots with one hired: the first is hired, the second on sale, the third dimmed.
    struct Slot {
        bool hired, buyable;
        float alpha;
    } slots[] = {{true, false, 1.0f}, {false, true, 1.0f}, {false, false, DoctorUIPanel::DIMMED_ALPHA}};
    for (int i = 0; i < 3; ++i) {
        const DoctorUIPanel& panel = *window->doctorUIPanels[static_cast<std::size_t>(i)];
        EXPECT_EQ(Shown(panel.hiredObject), slots[i].hired) << "slot " << i;
        // The purchase button shows on the next worker alone: with one hired, slot 1 has it, while
        // slot 0 is done and slot 2 has to wait.
        EXPECT_EQ(Shown(&panel.buttonImage->gameObject()), slots[i].buyable) << "slot " << i;
        EXPECT_EQ(Shown(panel.adsButtonObject), slots[i].buyable) << "slot " << i << ": no skip-it, a video";
        EXPECT_FLOAT_EQ(Alpha(&panel), slots[i].alpha) << "slot " << i;
        EXPECT_EQ(panel.nameText->text, "Worker " + std::to_string(i + 1));
    }
    EXPECT_EQ(window->doctorUIPanels[1]->priceText->text, std::to_string(offers[1].price));

    // One skip-it turns the second slot's free offer from a video into the token. The press then
    // spends it, so the balance goes from 1 back to 0 and the hired count from 1 to 2.
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    Step(0.1f);
    window->Redraw(false);
    EXPECT_TRUE(Shown(window->doctorUIPanels[1]->skipItButtonObject));
    window->doctorUIPanels[1]->PurchaseAdButton();
    Step(0.5f);
    EXPECT_EQ(shop->nurseZoneSettings.openedNurses, 2);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::SkipIt), 0);

    // Two workers are hired by now, yet no event has come: the window holds the news back until it
    // closes, and then sends one event for both.
    EXPECT_EQ(hiredEvents, 0);
    window->OnJoystickTouched();
    Step(1.0f);
    EXPECT_FALSE(Up());
    // With the window closed no tab is current, which is kept as -1.
    EXPECT_EQ(window->currentTab, -1);
    EXPECT_TRUE(hud->Joystick()->gameObject().activeSelf());
    EXPECT_EQ(hiredEvents, 1) << "the hires made here tell the tutorial once, as the window closes";

    // The second visit buys nothing. A count that stays at 1 shows that the mark left by the
    // earlier hires was cleared when they were reported.
    OpenFromTheCounter();
    window->OnJoystickTouched();
    Step(1.0f);
    EXPECT_EQ(hiredEvents, 1) << "a window closed without a hire hires nobody";
}

TEST_F(SecretaryWindowTest, TheUpgradesTabSellsTheNextLevelOfEveryUpgrade) {
    OpenFromTheCounter();
    window->TabUpgradesButton();
    Step(1.0f);
    // The tab has one panel for each active upgrade, so a new upgrade needs a panel of its own.
    ASSERT_EQ(window->upgradeUIPanels.size(), UpgradesController::ActiveUpgrades().size());
    UpgradeUIPanel& panel = *window->upgradeUIPanels.front();
    EXPECT_EQ(panel.nameText->text, panel.upgrade->Title());
    EXPECT_EQ(panel.levelText->text, "LVL 1") << "level 0 reads as 1";
    EXPECT_EQ(UpgradeUIPanel::LevelLabel(0), "LVL 1");
    CurrenciesController::Add(Currency::Type::Money, 100000);
    Step(0.1f);
    panel.PurchaseButton();
    Step(0.2f);
    EXPECT_EQ(panel.levelText->text, "LVL 2");
    // Twenty presses with no frame between them are meant to run past the last level. At the end
    // the mark takes the place of the purchase button, so nothing more can be bought from the
    // panel.
    for (int i = 0; i < 20; ++i) panel.PurchaseButton();
    Step(0.2f);
    EXPECT_TRUE(Shown(panel.maxObject)) << "the last level shows the mark";
    EXPECT_FALSE(Shown(&panel.buttonImage->gameObject()));
}

TEST_F(SecretaryWindowTest, WaitsItsTurnBehindAnotherPanel) {
    // The skins stage takes the turn first, so the request for the HR window has to wait. Closing
    // the stage is enough to bring the window up, with no second request.
    hud->EnableCharacterSelection();
    Step(0.5f);
    hud->OpenSecretaryWindow();
    Step(1.0f);
    EXPECT_FALSE(Up()) << "the skins stage is up";
    ASSERT_NE(UIController::GetPage<UISecretaryWindow>(), nullptr);
    CharacterSelectionController::Instance()->CloseCharSelection();
    Step(1.0f);
    EXPECT_TRUE(Up());
}

}  // namespace
