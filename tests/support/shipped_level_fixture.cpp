/*
 * Takes a level to its fully bought state by calling the purchase completions directly, zone by
 * zone, with frames run in between so that each opening can play out.
 */
#include "support/shipped_level_fixture.h"

#include "customers/zone_visitor_links.h"
#include "level/zone.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"

namespace testing_support {

void ShippedLevelFixture::BuyEverything(bool rackLevels) {
    for (Zone* zone : level->zones) {
        if (!zone->IsOpened()) zone->OnPurchaseCompleted();
        Step(1.0f);
        // Each is unlocked first, as the unlock chain has it before its pad takes money: an opened rack
        // that was never unlocked turns the player away.
        auto buy = [](TableBehaviour* table) {
            // Skips empty slots and whatever is already open, so a partly bought level only gets
            // the rest.
            if (!table || table->IsOpened()) return;
            table->Unlock();
            table->OnPurchaseCompleted();
        };
        for (TableBehaviour* table : zone->tableBehave) {
            buy(table);
            Step(0.2f);
        }
        // Comes after the tables because only an opened rack takes levels. Completing a purchase
        // on an opened rack raises its level by one, which is what ends the loop.
        for (StoreStallBehaviour* rack : zone->storeStallBehaviours)
            while (rackLevels && rack && rack->IsOpened() && rack->upgradeLevel < rack->maxUpgradeLevel)
                rack->OnPurchaseCompleted();
        for (TableBehaviour* desk : zone->secretaryBehaviours) buy(desk);
        buy(zone->AutoMachine);
        // A zone may have no visitor links, and a counter may have no cashier; both are passed
        // over.
        if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone))
            for (const CashCounterLink& link : links->takeawayCounter)
                if (auto* counter = dynamic_cast<TakeawayCounterBehaviour*>(link.counter);
                    counter && counter->cashierWorker && !counter->cashierWorker->IsOpened())
                    counter->cashierWorker->OnPurchaseCompleted();
        Step(1.0f);
    }
    Step(3.0f);
}

}  // namespace testing_support
