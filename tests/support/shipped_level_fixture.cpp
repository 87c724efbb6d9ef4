/*
 * Finishes every purchase of the booted level directly, with no price paid here, skipping what is
 * already open. Boot() must have set level and session first, and time is stepped between
 * purchases so that each opening can play out.
 */
#include "support/shipped_level_fixture.h"

#include "customers/zone_visitor_links.h"
#include "level/zone.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"

namespace testing_support {

void ShippedLevelFixture::BuyEverything() {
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
        // A zone may have no links, and a link may hold another kind of counter or one without a
        // cashier, so each is tested.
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
