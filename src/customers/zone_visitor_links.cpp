#include "customers/zone_visitor_links.h"

#include <utility>
#include <vector>

#include "customers/customer_links.h"
#include "customers/stall_queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "staff/cashier.h"
#include "tables/table_behaviour.h"

bool CashCounterLink::IsTillManned() const {
    return cashier && cashier->IsServing();
}

void CashCounterLink::OnMoneyAdded(int amount) const {
    if (counter) counter->OnMoneyAdded(amount);
}

namespace {
// Zone objects and the links found on them: every customer asks for its zone's links every frame, and
// a zone object carries many components to look through. An entry lives as long as its links do.
std::vector<std::pair<const platform::GameObject*, ZoneVisitorLinks*>> foundLinks;
}  // namespace

TOYSHOP_STATIC_RESET({ foundLinks.clear(); });

ZoneVisitorLinks::~ZoneVisitorLinks() {
    std::erase_if(foundLinks, [this](const auto& entry) { return entry.second == this; });
}

ZoneVisitorLinks* ZoneVisitorLinks::Of(const Zone* zone) {
    if (!zone) return nullptr;
    const platform::GameObject* object = &zone->gameObject();
    for (const auto& [owner, links] : foundLinks)
        if (owner == object) return links;
    // Only finds are kept: links added later are seen, and the first one on an object stays the first.
    ZoneVisitorLinks* links = object->GetComponent<ZoneVisitorLinks>();
    if (links) foundLinks.emplace_back(object, links);
    return links;
}

int ZoneVisitorLinks::OpenedRacks() const {
    int count = 0;
    for (ICustomerRack* rack : storeStallBehaviours)
        if (rack && rack->IsRackOpened()) ++count;
    return count;
}

StallQueueManager* ZoneVisitorLinks::GetATargetCounter() const {
    if (stallQueuePoints.empty()) return nullptr;
    const int count = OpenedRacks();
    int pick = count > 0 ? platform::Random::Range(0, count) : 0;
    if (pick >= static_cast<int>(stallQueuePoints.size()))
        pick = static_cast<int>(stallQueuePoints.size()) - 1;
    return stallQueuePoints[static_cast<std::size_t>(pick)];
}

void ZoneVisitorLinks::KeepCheckingForStall(VisitorBehaviour* customer, platform::Transform* node) {
    if (!customer) return;
    StartRoutine(KeepChecking(customer, node, customer->Life()));
}

platform::Routine ZoneVisitorLinks::KeepChecking(VisitorBehaviour* customer, platform::Transform* node,
                                                 unsigned life) {
    for (;;) {
        co_await platform::WaitForSeconds{0.5f};
        // A customer that has moved on to another life, or gone back to its pool, is no longer ours.
        if (customer->Life() != life || !customer->gameObject().activeInHierarchy()) co_return;
        StallQueueManager* target = GetATargetCounter();
        if (!target || target->QueueSize() >= target->maxQueueSize) continue;
        if (StallQueueManager* rideQueue = customer->StallQueue())
            rideQueue->RemoveCustomerFromQueue(customer);
        const platform::Vector3 position = node ? node->position() : customer->transform().position();
        customer->Initialise(customer->Spawner(), position, customer->transform().rotation(),
                             customer->GetZone(), target, target->Type(), false, false);
        if (customer->Agent()) customer->Agent()->SetEnabled(true);
        co_return;
    }
}
