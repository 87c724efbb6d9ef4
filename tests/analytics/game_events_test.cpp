/*
 * Checks that opening a zone and reaching an upgrade's last level each send one event straight to
 * the analytics service. The fixture first closes both gates of the AnalyticsManager wrapper, so
 * an event routed through it would not be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/upgrade_btn_script.h"
#include "economy/upgrades_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/services/outside_services.h"
#include "support/shipped_level_fixture.h"

namespace {

// The game's own events reach the analytics service whatever the monetisation's switch says and before the
// service has answered: they are not the wrapper's.
class ShippedGameEvents : public testing_support::ShippedLevelFixture {
protected:
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        AnalyticsManager::Instance().SetEnabled(false);
        AnalyticsManager::Instance().SetReady(false);
    }
    void TearDown() override {
        // The wrapper is a single shared instance, so a switch left off here would carry over into
        // later tests.
        AnalyticsManager::Instance().SetEnabled(true);
        ShippedLevelFixture::TearDown();
    }
    static long Count(const std::string& name) {
        const std::vector<std::string> names =
            platform::OutsideServices::Current()->GetAnalytics().EventNames();
        return std::count(names.begin(), names.end(), name);
    }
};

TEST_F(ShippedGameEvents, AZoneOpeningAndAnUpgradesLastLevelAreSentDirectly) {
    // Index 1 in the list is zone 2 in the event's name.
    Zone& playLand = *level->zones.at(1);
    playLand.OnPurchaseCompleted();
    Step(0.5f);
    EXPECT_EQ(Count("Zone_2_Start"), 1);

    Velmora::Upgrades::BaseUpgrade* speed =
        UpgradesController::GetUpgradeByType(Velmora::Upgrades::UpgradeType::PlayerMovementSpeed);
    ASSERT_NE(speed, nullptr);
    auto& box = session->engine().CreateGameObject("SpeedBox").AddComponent<UpgradeBtnScript>();
    box.Initialize(speed, level->zones.at(0), 0);
    const std::string event = "Max_Upgraded: " + speed->Title();
    // Stops at the last level, UpgradesCount() - 1. With five levels and a start at 0, the button
    // is pressed four times.
    for (int level = box.CurrentLevel(); level + 1 < speed->UpgradesCount(); ++level) {
        EXPECT_EQ(Count(event), 0) << "not before the last level";
        // Topped up before every press, so that a lack of money cannot stop the climb.
        CurrenciesController::Add(Currency::Type::Money, 1000000);
        box.UpgradePurchaseButton();
        ASSERT_EQ(box.CurrentLevel(), level + 1);
    }
    EXPECT_EQ(Count(event), 1);
}

}  // namespace
