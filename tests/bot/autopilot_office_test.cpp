// The autopilot on the shipped level with every object bought and money to spend: it hires each zone's
// workers at that zone's HR desk through the office panel, and buys the player's levels (the same at every
// desk) only where they cost least.

#include <gtest/gtest.h>

#include "bot/autopilot.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "level/next_location_behaviour.h"
#include "level/zone.h"
#include "platform/log.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "support/shipped_level_fixture.h"

namespace {

using AutopilotOfficeTest = testing_support::ShippedLevelFixture;

TEST_F(AutopilotOfficeTest, HiresEachZonesWorkersAtItsOwnDeskAndBuysPlayerLevelsWhereTheyCostLeast) {
    BuyEverything();
    // This is about the offices: the way on to the next level, out since everything is bought, is taken
    // away, or the autopilot would move on before hiring anyone here.
    ASSERT_TRUE(level->nextLocation && level->nextLocation->IsOffered());
    level->nextLocation->Pad()->Disable();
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
            shop.nurseZoneSettings.openedNurses ==
                static_cast<int>(shop.nurseZoneSettings.nurseSettings.size()) &&
            platform::Log::Contains("[Autopilot]: buys a level of PlayerStrength"))
            break;
    }
    EXPECT_EQ(playLand.nurseZoneSettings.openedNurses, offers) << "every play-land worker hired";
    EXPECT_EQ(playLand.activeNurseBehaviours.size(), static_cast<std::size_t>(offers));
    EXPECT_EQ(shop.nurseZoneSettings.openedNurses,
              static_cast<int>(shop.nurseZoneSettings.nurseSettings.size()));
    EXPECT_EQ(autopilot.stats().workersHired, offers + shop.nurseZoneSettings.openedNurses)
        << "every hire went through the panel's buttons";
    EXPECT_TRUE(platform::Log::Contains("[Autopilot]: hires a worker in Play Land"));
    EXPECT_TRUE(platform::Log::Contains("[Autopilot]: buys a level of PlayerStrength in Toy Shop"));
    EXPECT_FALSE(platform::Log::Contains("[Autopilot]: buys a level of PlayerStrength in Play Land"));
    EXPECT_FALSE(platform::Log::Contains("[Autopilot]: buys a level of ProfitUp in Play Land"));
    EXPECT_FALSE(platform::Log::Contains("[Autopilot]: buys a level of PlayerMovementSpeed in Play Land"));
}

}  // namespace
