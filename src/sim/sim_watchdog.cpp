/*
 * Looks for play that has got stuck in a simulated run and adds one line of text to problems_ for
 * each finding. Sample() checks customers and workers on each call and pool sizes about once a
 * minute, while Sales() is fed separately and watches for a dry spell at the tills. Customers and
 * workers each have a Watch entry, keyed by object address, that restarts on movement and reports
 * one standstill once. A customer counts as stuck only while CouldBeServed() says the game could
 * move it on, and a worker only while WaitsForAToy() finds customers in its zone. ForgetActors()
 * drops the entries when the objects behind the addresses are replaced.
 */
#include "sim/sim_watchdog.h"

#include <algorithm>
#include <cstdio>

#include "core/pool/pool_manager.h"
#include "customers/customer_links.h"
#include "customers/queue_manager.h"
#include "customers/stall_queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "customers/zone_visitor_links.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/item.h"
#include "shop/store_stall_behaviour.h"
#include "staff/nurse_behaviour.h"

namespace {

// Rounds to a whole number for the report lines, so 59.6 reads as "60".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", s);
    return text;
}

}  // namespace

// The switch has no default, so a value outside the listed states falls through to the last line
// and is reported by its number.
std::string SimWatchdog::StateName(int state) {
    switch (static_cast<VisitorState>(state)) {
        case VisitorState::Disabled:
            return "Disabled";
        case VisitorState::Waiting:
            return "Waiting";
        case VisitorState::Arriving:
            return "Arriving";
        case VisitorState::PickingAnimal:
            return "PickingAnimal";
        case VisitorState::Leaving:
            return "Leaving";
        case VisitorState::GettingInLine:
            return "GettingInLine";
        case VisitorState::GoingToTable:
            return "GoingToTable";
        case VisitorState::SittingAtTable:
            return "SittingAtTable";
        case VisitorState::Paying:
            return "Paying";
        case VisitorState::WaitingToPay:
            return "WaitingToPay";
        case VisitorState::GoingToLobbyMachine:
            return "GoingToLobbyMachine";
        case VisitorState::GoingToPerformActivity:
            return "GoingToPerformActivity";
        case VisitorState::GoingToCashCounter:
            return "GoingToCashCounter";
    }
    return "state " + std::to_string(state);
}

// Tells whether the game itself could move this customer on now, as opposed to waiting for the
// player. The order of the checks matters: an activity rules everything else out, and an open
// order is judged by its rack whatever the state is. waitingFor completes the report's "waiting
// for ..." and is meant for a true result; some false paths leave it untouched.
bool SimWatchdog::CouldBeServed(const VisitorBehaviour& c, std::string& waitingFor) {
    const auto* machine = c.GetVisitorStateMachineController();
    const VisitorState state = machine ? machine->CurrentState() : VisitorState::Disabled;
    const std::string order = ItemTypeName(c.RequiredOrder());
    if (c.isperformingActivity) return false;  // a ride takes as long as it takes
    if (c.IsWaitingForOrder() || c.isPickingItem) {
        // Waiting for the player to stock the rack is play; waiting at a rack that holds the item is not.
        waitingFor = order + " at its rack, which holds it";
        return c.targetTakeawayCounter && c.targetTakeawayCounter->HasRequiredOrder(c.RequiredOrder());
    }
    switch (state) {
        case VisitorState::Disabled:
            return false;
        case VisitorState::Waiting: {
            const StallQueueManager* queue = c.StallQueue();
            // Without a queue an empty temporary list stands in, and binding it to a const
            // reference keeps it alive to the end of the block.
            const auto& line = queue ? queue->CustomersInQueue() : std::vector<VisitorBehaviour*>{};
            if (std::find(line.begin(), line.end(), &c) != line.end()) {
                // Behind others of its line: its turn comes when they are served, and a head that could
                // be served but is not is reported itself.
                waitingFor = "its turn in its rack's line";
                return false;
            }
            waitingFor = "a place in its rack's line, which has room";
            // With room in the line the customer should have joined it; a full line, or no queue
            // at all, gives no reason to report.
            return queue && !queue->CheckQueueSizeFull();
        }
        case VisitorState::WaitingToPay:
        case VisitorState::Paying:
        case VisitorState::GettingInLine:
        case VisitorState::GoingToCashCounter: {
            if (c.IsVIP()) {
                waitingFor = "the player to collect its bill";
                return false;  // a VIP waits for the player by design
            }
            const CashCounterLink* till = c.ZoneTakeawayCounter();
            waitingFor = "paying at a manned till";
            // An unmanned till, or none, makes this a wait that is not held against the game.
            return till && till->IsTillManned();
        }
        case VisitorState::GoingToTable: {
            // Done shopping, it waits for a place in the cash line (a full line is play: the till is slow).
            const ZoneVisitorLinks* links = c.Links();
            const QueueManager* line = links ? links->cashCounterQueuePoint : nullptr;
            if (line && std::find(line->CustomersInQueue().begin(), line->CustomersInQueue().end(), &c) !=
                            line->CustomersInQueue().end()) {
                waitingFor = "to reach its place in the cash line";
                return true;
            }
            waitingFor = "a place in the cash line, which has room";
            // A VIP counts as servable here whether or not there is a line; anyone else needs a
            // line that exists and is below its maximum.
            return c.IsVIP() || (line && line->QueueSize() < line->maxQueueSize);
        }
        default:
            // Walking, sitting and picking end by themselves.
            waitingFor = "to finish " + StateName(static_cast<int>(state));
            return true;
    }
}

void SimWatchdog::Sample(platform::Engine& engine, double second) {
    SampleCustomers(engine, second);
    SampleWorkers(engine, second);
    // A negative lastPoolSample_ means no sample yet, so one is taken at once. The small slack
    // absorbs floating-point error: a gap of 59.9999999 seconds still counts as a full minute.
    if (lastPoolSample_ < 0.0 || second - lastPoolSample_ >= 60.0 - 1e-6) {
        lastPoolSample_ = second;
        SamplePools(second);
    }
}

// Restarts the clock whenever the served count changes or no customer is present, so the dry spell
// measured is one with customers in the game throughout. stallReported_ limits it to one line per
// spell, and the next sale or empty shop arms it again.
void SimWatchdog::Sales(long long served, int customersPresent, double second) {
    if (served != served_ || customersPresent == 0) {
        served_ = served;
        lastSale_ = second;
        stallReported_ = false;
        return;
    }
    if (stallReported_ || second - lastSale_ < NO_SALE_SECONDS) return;
    stallReported_ = true;
    char line[160];
    std::snprintf(line, sizeof line,
                  "no customer has been served since second %.0f while %d customers were in the game",
                  lastSale_, customersPresent);
    problems_.push_back(line);
}

// The maps are keyed by raw address, and a new object may land on an old one's address and inherit
// its clock. Pool histories, the sale clock and the problems found so far are kept.
void SimWatchdog::ForgetActors() {
    customers_.clear();
    workers_.clear();
}

void SimWatchdog::SampleCustomers(platform::Engine& engine, double second) {
    std::set<const platform::GameObject*> seen;
    for (VisitorBehaviour* c : engine.FindObjectsOfType<VisitorBehaviour>()) {
        const platform::GameObject* object = &c->gameObject();
        seen.insert(object);
        const auto* machine = c->GetVisitorStateMachineController();
        const int state = machine ? static_cast<int>(machine->CurrentState()) : 0;
        const platform::Vector3 position = c->transform().position();
        // try_emplace leaves an existing entry alone, so `added` is true just for an object
        // without a watch.
        auto [it, added] = customers_.try_emplace(object);
        Watch& w = it->second;
        if (added || w.life != c->Life() || w.state != state ||
            glm::length(position - w.position) > MOVE_EPSILON) {
            // The stored position changes only here, so distance is measured from where the
            // standstill began and slow creeping adds up. A customer drifting a quarter of
            // MOVE_EPSILON per sample restarts its clock at the fifth one, when the sum first
            // exceeds the limit.
            w = Watch{position, state, c->Life(), second, false, -1.0};
            continue;
        }
        std::string waitingFor;
        if (w.reported) continue;
        // Only a customer that could have been served for a while counts: the second a rack is stocked
        // after a long wait is no fault, the customer takes its toy a moment later.
        if (!CouldBeServed(*c, waitingFor)) {
            // Any sample in which it could not be served restarts this second clock, so the
            // servable time must be unbroken.
            w.servableSince = -1.0;
            continue;
        }
        if (w.servableSince < 0.0) w.servableSince = second;
        // Both clocks must have run out. If a customer stands still from second 100 and its rack
        // is stocked at second 400, SERVABLE_SECONDS counts from 400, not from 100.
        if (second - w.since < STUCK_SECONDS || second - w.servableSince < SERVABLE_SECONDS) continue;
        w.reported = true;
        const Zone* zone = c->GetZone();
        problems_.push_back("customer " + object->name() + (c->IsVIP() ? " (VIP)" : "") + " in zone " +
                            (zone ? std::to_string(zone->ID()) : std::string("?")) + " has been in " +
                            StateName(state) + " without moving since second " + Seconds(w.since) +
                            ", waiting for " + waitingFor);
    }
    // Drops the watches of objects not found this time, so one that turns up again later starts
    // afresh. erase() returns the next iterator, which keeps the loop valid.
    for (auto it = customers_.begin(); it != customers_.end();)
        it = seen.count(it->first) ? std::next(it) : customers_.erase(it);
}

// Unlike CouldBeServed(), this does not ask whether the rack holds the item: an empty rack is
// exactly what a worker should be dealing with. Customers standing in a rack's line count as well
// as those with an open order.
bool SimWatchdog::WaitsForAToy(const VisitorBehaviour& c) {
    const auto* machine = c.GetVisitorStateMachineController();
    if (!machine || machine->CurrentState() == VisitorState::Disabled || c.isperformingActivity) return false;
    if (c.IsWaitingForOrder() || c.isPickingItem) return true;
    const StallQueueManager* queue = c.StallQueue();
    if (!queue) return false;
    const auto& line = queue->CustomersInQueue();
    return std::find(line.begin(), line.end(), &c) != line.end();
}

namespace {

/// What a stuck worker was at, for the report: its state, its load and where the trip was to.
std::string WorkerDoing(const NurseBehaviour* worker) {
    if (!worker) return "";
    static const char* const STATES[] = {"Disabled", "Waiting", "ReturnToWaiting", "PickingItem",
                                         "DeliveringItem"};
    const int state = static_cast<int>(worker->CurrentState());
    std::string doing = " (state ";
    // The names are indexed by the state's numeric value, so the array's order and the bound of 5
    // must follow the enum. The temporary string from to_string lives until the end of this
    // statement, long enough for += to copy it.
    doing += state >= 0 && state < 5 ? STATES[state] : std::to_string(state).c_str();
    doing += ", carrying " + std::to_string(worker->carryingItemsList.size());
    if (worker->targetStoreStall) doing += ", for " + worker->targetStoreStall->ObjectName();
    if (worker->targetDispenser) doing += ", from " + worker->targetDispenser->ObjectName();
    return doing + ")";
}

}  // namespace

void SimWatchdog::SampleWorkers(platform::Engine& engine, double second) {
    const Level* level = LevelController::CurrentLevel();
    if (!level) return;
    // The zone's spawn counter only ever rises: the customers that wait now are counted here.
    std::map<const Zone*, int> waitingIn;
    // Customers without a zone are counted under a null key, which the loop below does not look up
    // because it skips null zones.
    for (const VisitorBehaviour* c : engine.FindObjectsOfType<VisitorBehaviour>())
        if (WaitsForAToy(*c)) ++waitingIn[c->GetZone()];
    std::set<const platform::GameObject*> seen;
    for (const Zone* zone : level->Zones()) {
        if (!zone) continue;
        const auto found = waitingIn.find(zone);
        const int waiting = found == waitingIn.end() ? 0 : found->second;
        for (const platform::GameObject* worker : zone->activeNurseBehaviours) {
            // A worker skipped here is not added to `seen`, so its watch is erased at the end and
            // it starts afresh once active again.
            if (!worker || worker->destroyed() || !worker->activeInHierarchy()) continue;
            seen.insert(worker);
            const platform::Vector3 position = worker->transform().position();
            auto [it, added] = workers_.try_emplace(worker);
            Watch& w = it->second;
            // A worker with nobody to serve may idle; the clock only runs while customers wait.
            if (added || waiting == 0 || glm::length(position - w.position) > MOVE_EPSILON) {
                // While nobody waits, `since` moves along with each sample. With samples a second
                // apart, a worker idle from second 100 whose first customer waits at second 400 is
                // timed from 399. State and life stay 0 because workers are judged by position
                // alone.
                w = Watch{position, 0, 0, second, false, -1.0};
                continue;
            }
            if (w.reported || second - w.since < STUCK_SECONDS) continue;
            w.reported = true;
            problems_.push_back("worker " + worker->name() + " of zone " + std::to_string(zone->ID()) +
                                " has not moved since second " + Seconds(w.since) + " while " +
                                std::to_string(waiting) + " customers waited in its zone" +
                                WorkerDoing(worker->GetComponent<NurseBehaviour>()));
        }
    }
    for (auto it = workers_.begin(); it != workers_.end();)
        it = seen.count(it->first) ? std::next(it) : workers_.erase(it);
}

void SimWatchdog::SamplePools(double second) {
    for (const Velmora::Pool* pool : Velmora::PoolManager::Pools()) {
        if (!pool) continue;
        // Keyed by name, so a pool created again under the same name continues the same history.
        std::vector<int>& history = poolHistory_[pool->Name()];
        history.push_back(pool->ObjectsCount());
        // Checking GROWTH_MINUTES rises takes one sample more than that, the first being the
        // baseline. This also keeps the index i - 1 below from going under zero.
        if (reportedPools_.count(pool->Name()) ||
            history.size() < static_cast<std::size_t>(GROWTH_MINUTES) + 1)
            continue;
        bool rising = true;
        // Each of the latest samples must exceed the one before it, so a single flat or falling
        // minute clears the pool. If GROWTH_MINUTES were 3, counts of 4, 5, 7, 9 would be reported
        // as "4 -> 9", while 4, 5, 5, 9 would not.
        for (std::size_t i = history.size() - GROWTH_MINUTES; i < history.size(); ++i)
            rising = rising && history[i] > history[i - 1];
        if (!rising) continue;
        reportedPools_.insert(pool->Name());
        problems_.push_back("pool " + pool->Name() + " grew every minute for " +
                            std::to_string(GROWTH_MINUTES) + " minutes (" +
                            std::to_string(history[history.size() - GROWTH_MINUTES - 1]) + " -> " +
                            std::to_string(history.back()) + " copies by second " + Seconds(second) +
                            "): copies are taken and not given back");
    }
}
