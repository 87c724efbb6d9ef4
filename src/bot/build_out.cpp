/*
 * Turns the level's zones into a queue of deferred purchases and runs them from the end-of-frame
 * hook. Nothing is queued until there is a current level with a calculated nav mesh; Plan then
 * fills the queue once. Each entry checks the state again when its turn comes, so whatever is
 * already open is passed over.
 */
#include "bot/build_out.h"

#include "customers/zone_visitor_links.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/time.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"

void BuildOut::OnEndOfFrame() {
    if (!planned_) {
        if (!LevelController::CurrentLevel() ||
            !Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated())
            return;
        Plan();
    }
    // wait_ is still 0 after planning, so the first purchase goes out in that same frame. Later
    // gaps restart in full without carrying over the overshoot: with frames of 0.016 s, the 0.2 s
    // gap ends on the 13th frame.
    wait_ -= platform::Time::deltaTime();
    if (wait_ > 0.0 || purchases_.empty()) return;
    wait_ = PURCHASE_GAP;
    auto purchase = std::move(purchases_.front());
    purchases_.pop_front();
    purchase();
}

void BuildOut::Plan() {
    planned_ = true;
    // Each table is unlocked first, as the unlock chain has it before its pad takes money: an opened rack
    // that was never unlocked turns the player away.
    auto buy = [this](TableBehaviour* table) {
        purchases_.push_back([table] {
            // The null test covers a zone whose AutoMachine is not set.
            if (!table || table->IsOpened()) return;
            table->Unlock();
            table->OnPurchaseCompleted();
        });
    };
    for (Zone* zone : LevelController::CurrentLevel()->zones) {
        purchases_.push_back([zone] {
            if (!zone->IsOpened()) zone->OnPurchaseCompleted();
        });
        for (TableBehaviour* table : zone->tableBehave) buy(table);
        for (StoreStallBehaviour* rack : zone->storeStallBehaviours)
            purchases_.push_back([rack] {
                // The missing levels are bought inside one queue entry, so PURCHASE_GAP does not
                // separate them.
                while (rack && rack->IsOpened() && rack->upgradeLevel < rack->maxUpgradeLevel)
                    rack->OnPurchaseCompleted();
            });
        for (TableBehaviour* desk : zone->secretaryBehaviours) buy(desk);
        buy(zone->AutoMachine);
        purchases_.push_back([zone] {
            if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(zone))
                for (const CashCounterLink& link : links->takeawayCounter)
                    if (auto* counter = dynamic_cast<TakeawayCounterBehaviour*>(link.counter);
                        counter && counter->cashierWorker && !counter->cashierWorker->IsOpened())
                        counter->cashierWorker->OnPurchaseCompleted();
            while (zone->nurseZoneSettings.openedNurses <
                   static_cast<int>(zone->nurseZoneSettings.nurseSettings.size()))
                zone->UnlockNurse();
        });
    }
}
