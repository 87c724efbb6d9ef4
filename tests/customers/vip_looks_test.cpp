// The VIPs of the shipped level wear their looks in turn, and the zone's pointer shows the icon of the
// look worn: the lady's for the first look, the gentleman's for the others.

#include <gtest/gtest.h>

#include "customers/customer_links.h"
#include "customers/stall_queue_manager.h"
#include "customers/vip_target_indicator.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "support/shipped_level_fixture.h"

namespace {

using ShippedVips = testing_support::ShippedLevelFixture;

// Sends out four VIPs one after another. For each it finds the single look that is switched on,
// compares the pointer's icon with it, and checks that the looks follow each other in order.
TEST_F(ShippedVips, ThePointerShowsTheIconOfTheLookEachVipWears) {
    Zone& shop = *level->zones.at(0);
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(&shop);
    // These must stop the test on failure, because front() is called on both lists below and is
    // undefined on an empty one.
    ASSERT_TRUE(links && !links->visitorSpawners.empty() && !links->stallQueuePoints.empty());
    VIPTargetIndicator* pointer = CustomerLinks::vipIndicatorPanels.at(0);
    ASSERT_TRUE(pointer && pointer->iconImage);
    EXPECT_NE(pointer->ladyVip, pointer->guyVip) << "two icons a player can tell apart";
    // The starting look is not assumed: the first VIP sets it and the others are measured from
    // there.
    int first = -1;
    for (int i = 0; i < 4; ++i) {
        platform::GameObject* object = LevelController::SpawnVIP();
        ASSERT_NE(object, nullptr);
        auto* vip = object->GetComponent<VisitorBehaviour>();
        ASSERT_NE(vip, nullptr);
        ASSERT_GE(vip->visitors.size(), 2u) << "every VIP carries the lady's and the gentleman's look";
        VisitorSpawner& spawner = *links->visitorSpawners.front();
        vip->Initialise(&spawner, spawner.transform().position(), spawner.transform().rotation(), &shop,
                        links->stallQueuePoints.front(), links->stallQueuePoints.front()->type, false, true);
        int shown = -1, looksUp = 0;
        for (std::size_t l = 0; l < vip->visitors.size(); ++l)
            if (vip->visitors[l]->gameObject().activeSelf()) {
                shown = static_cast<int>(l);
                ++looksUp;
            }
        ASSERT_EQ(looksUp, 1) << "one look worn";
        EXPECT_EQ(pointer->iconImage->sprite, shown == 0 ? pointer->ladyVip : pointer->guyVip) << "VIP " << i;
        if (first < 0) first = shown;
        // With three looks and a first VIP wearing look 1, the expected order would be 1, 2, 0, 1:
        // the remainder wraps the count back to the first look.
        EXPECT_EQ(shown, (first + i) % static_cast<int>(vip->visitors.size())) << "looks worn in turn";
        // Each VIP is switched off before the next is spawned, so the pointer has one VIP to
        // follow at a time.
        object->SetActive(false);
    }
}

}  // namespace
