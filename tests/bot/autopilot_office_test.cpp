// The autopilot on the shipped level with every object bought and money to spend: it hires each zone's
// workers at that zone's HR desk through the office panel, and buys the player's levels (the same at every
// desk) only where they cost least.

#include <gtest/gtest.h>

#include "bot/autopilot.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "level/zone.h"
#include "platform/log.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "support/shipped_level_fixture.h"

namespace {

class AutopilotOfficeTest : public testing_support::ShippedLevelFixture {
protected:
    /// Every zone, table, desk, machine and cashier bought, so that the offices are all that is left.
    void BuyEverything() {
        for (Zone* zone : level->zones) {
            if (!zone->IsOpened()) zone->OnPurchaseCompleted();
            Step(1.0f);
            for (TableBehaviour* table : zone->tableBehave) {
                if (table && !table->IsOpened()) table->OnPurchaseCompleted();
                Step(0.2f);
            }
            for (TableBehaviour* desk : zone->secretaryBehaviours)
                if (desk && !desk->IsOpened()) desk->OnPurchaseCompleted();
            if (zone->AutoMachine && !zone->AutoMachine->IsOpened()) zone->AutoMachine->OnPurchaseCompleted();
            if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone))
                for (const CashCounterLink& link : links->takeawayCounter)
                    if (auto* counter = dynamic_cast<TakeawayCounterBehaviour*>(link.counter);
                        counter && counter->cashierWorker && !counter->cashierWorker->IsOpened())
                        counter->cashierWorker->OnPurchaseCompleted();
            Step(1.0f);
        }
        Step(3.0f);
    }
};

TEST_F(AutopilotOfficeTest, HiresEachZonesWorkersAtItsOwnDeskAndBuysPlayerLevelsWhereTheyCostLeast) {
    BuyEverything();
    Zone& shop = *level->zones.at(0);
    Zone& playLand = *level->zones.at(1);
    ASSERT_EQ(playLand.secretaryBehaviours.size(), 1u);
    ASSERT_TRUE(playLand.secretaryBehaviours[0]->IsOpened());
    // Standing at the play-land's office first, whose player levels cost more than the shop's.
    auto* desk = dynamic_cast<SecretaryBehaviour*>(playLand.secretaryBehaviours[0]);
    ASSERT_NE(desk, nullptr);
    MoveTo(desk->secretaryInteractionZone->transform().position() + platform::Vector3(0.0f, 0.0f, 4.0f));
    CurrenciesController::Add(Currency::Type::Money, 100000);
    platform::Log::Clear();
    Autopilot& autopilot = Autopilot::Attach(session->engine());
    const int offers = static_cast<int>(playLand.nurseZoneSettings.nurseSettings.size());
    for (float t = 0.0f; t < 300.0f; t += 1.0f) {
        Step(1.0f);
        if (playLand.nurseZoneSettings.openedNurses == offers &&
            shop.nurseZoneSettings.openedNurses == static_cast<int>(shop.nurseZoneSettings.nurseSettings.size()) &&
            platform::Log::Contains("[Autopilot]: buys a level of PlayerStrength"))
            break;
    }
    EXPECT_EQ(playLand.nurseZoneSettings.openedNurses, offers) << "every play-land worker hired";
    EXPECT_EQ(playLand.activeNurseBehaviours.size(), static_cast<std::size_t>(offers));
    EXPECT_EQ(shop.nurseZoneSettings.openedNurses, static_cast<int>(shop.nurseZoneSettings.nurseSettings.size()));
    EXPECT_EQ(autopilot.stats().workersHired, offers + shop.nurseZoneSettings.openedNurses)
        << "every hire went through the panel's buttons";
    EXPECT_TRUE(platform::Log::Contains("[Autopilot]: hires a worker in Play Land"));
    EXPECT_TRUE(platform::Log::Contains("[Autopilot]: buys a level of PlayerStrength in Toy Shop"));
    EXPECT_FALSE(platform::Log::Contains("[Autopilot]: buys a level of PlayerStrength in Play Land"));
    EXPECT_FALSE(platform::Log::Contains("[Autopilot]: buys a level of ProfitUp in Play Land"));
    EXPECT_FALSE(platform::Log::Contains("[Autopilot]: buys a level of PlayerMovementSpeed in Play Land"));
}

}  // namespace
