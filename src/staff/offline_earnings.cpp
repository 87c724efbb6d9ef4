/*
 * Turns the time away into a payout without changing any state. AwaySeconds limits the time, and
 * Amount multiplies it by the rate of each earning zone, adds up the results and caps the sum with
 * the room left in those zones' money piles. ZoneRate and ZoneRoom read the zones as they stand at
 * the call, so tills, racks and piles must already be set up when Amount runs.
 */
#include "staff/offline_earnings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "customers/zone_visitor_links.h"
#include "economy/money_stack_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "shop/dispenser_building.h"
#include "shop/item_controller.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"

namespace {

/// The zone's tills with a hired cashier.
template <typename F>
void ForEachStaffedTill(const Zone& zone, F&& f) {
    const ZoneVisitorLinks* links = ZoneVisitorLinks::Of(&zone);
    if (!links) return;
    for (const CashCounterLink& link : links->takeawayCounter) {
        // The cast gives null for a link to another kind of counter, so such a link is skipped
        // like an empty one.
        const auto* till = dynamic_cast<const TakeawayCounterBehaviour*>(link.counter);
        if (!till || !till->IsOpened()) continue;
        const CashierWorkerBehaviour* cashier = till->CashierWorker();
        if (cashier && cashier->IsOpened()) f(*till);
    }
}

}  // namespace

double OfflineEarnings::AwaySeconds(Velmora::DateTime lastExit, Velmora::DateTime now) {
    // A default date marks a game never left; without this test the difference would count as a
    // huge absence and pay the maximum.
    if (lastExit == Velmora::DateTime{}) return 0.0;
    const double seconds = std::chrono::duration<double>(now - lastExit).count();
    if (seconds < MIN_AWAY_SECONDS) return 0.0;  // also a clock set back: the difference is negative
    return std::min(seconds, MAX_AWAY_SECONDS);
}

double OfflineEarnings::ZoneRate(const Zone& zone) {
    if (!zone.isOpened && !zone.isPermanentOpened) return 0.0;
    const int workers = zone.nurseZoneSettings.openedNurses;
    bool staffedTill = false;
    ForEachStaffedTill(zone, [&staffedTill](const TakeawayCounterBehaviour&) { staffedTill = true; });
    if (workers <= 0 || !staffedTill) return 0.0;
    double rewards = 0.0;
    int racks = 0;
    for (const StoreStallBehaviour* rack : zone.storeStallBehaviours) {
        // Racks skipped here stay out of the divisor too, so they do not lower the average price.
        if (!rack || !rack->IsRackOpened() || !rack->dispenser) continue;
        if (const Item* item = ItemController::GetItem(rack->dispenser->ItemType())) {
            rewards += item->RewardAmount();
            ++racks;
        }
    }
    if (racks == 0) return 0.0;
    // Three workers give 12 sales a minute; six would give 24 and are held to 20. With racks
    // paying 10 and 20, three workers earn 12 * 15 = 180 before the multiplier.
    const double sales = std::min(MAX_SALES_PER_MINUTE, SALES_PER_WORKER_MINUTE * workers);
    return sales * (rewards / racks) * LevelController::ProfitMultiplier();
}

int OfflineEarnings::ZoneRoom(const Zone& zone) {
    std::vector<const MoneyStackBehaviour*> piles;
    for (const MoneyStackBehaviour* pile : zone.GetAllMoneyStacks()) piles.push_back(pile);
    if (zone.moneyStackBehaviour) piles.push_back(zone.moneyStackBehaviour);
    int room = 0;
    for (const MoneyStackBehaviour* pile : piles) {
        if (!pile) continue;
        const int shows =
            static_cast<int>(pile->stackElementsHolders.size()) * MoneyStackBehaviour::MONEY_FOR_STACK;
        // An overfull pile counts as 0, so it does not eat into the room of the others.
        room += std::max(0, shows - pile->CollectedMoney());
    }
    return room;
}

int OfflineEarnings::Amount(const Level& level, double awaySeconds) {
    if (awaySeconds <= 0.0) return 0;
    double earned = 0.0;
    int room = 0;
    for (const Zone* zone : level.zones) {
        if (!zone) continue;
        const double rate = ZoneRate(*zone);
        if (rate <= 0.0) continue;
        earned += rate * awaySeconds / 60.0;
        room += ZoneRoom(*zone);
    }
    // Rounded down once, after the sum: two zones earning 10.6 each give 21, not 20. The room is
    // shared by all earning zones.
    return std::min(room, static_cast<int>(std::floor(earned)));
}
