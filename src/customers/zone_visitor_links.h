#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class Cashier;
class CustomerActivityBehaviour;
class ICustomerRack;
class QueueManager;
class StallQueueManager;
class TableBehaviour;
class VisitorBehaviour;
class VisitorSpawner;
class Zone;

/// A cash counter as customers see it: the table whose pile they pay into and the post that mans it.
struct CashCounterLink {
    TableBehaviour* counter = nullptr;
    Cashier* cashier = nullptr;
    /// The player stands at the post or a hired cashier works it.
    bool IsTillManned() const;
    /// Pays `amount` onto the counter's pile.
    void OnMoneyAdded(int amount) const;
};

/// The customer-facing lists of one zone (its spawners, racks, counters, queues and rides), on the
/// zone's own object, with the zone's two customer queries.
class ZoneVisitorLinks : public platform::Component {
public:
    std::vector<VisitorSpawner*> visitorSpawners;
    /// Racks in the zone's rack order; the k opened racks are the first k.
    std::vector<ICustomerRack*> storeStallBehaviours;
    std::vector<CashCounterLink> takeawayCounter;
    /// One bill panel per cash counter; may hold none.
    std::vector<platform::GameObject*> billingCanvas;
    QueueManager* cashCounterQueuePoint = nullptr;
    QueueManager* cashCounterQueuePoint2 = nullptr;
    /// Rack queues, index-aligned with storeStallBehaviours.
    std::vector<StallQueueManager*> stallQueuePoints;
    /// Ride queues, index-aligned with customerActivity.
    std::vector<StallQueueManager*> activityQueuePoints;
    std::vector<CustomerActivityBehaviour*> customerActivity;

    ~ZoneVisitorLinks() override;

    /// The links on `zone`'s object, or none.
    static ZoneVisitorLinks* Of(const Zone* zone);

    /// A random queue among those of the opened racks (index 0 when none is open); none without queues.
    StallQueueManager* GetATargetCounter() const;
    /// Every 0.5 s looks for a rack queue with room and sends `customer` there from `node` as a shopper.
    void KeepCheckingForStall(VisitorBehaviour* customer, platform::Transform* node);
    /// Opened racks in the list.
    int OpenedRacks() const;

private:
    platform::Routine KeepChecking(VisitorBehaviour* customer, platform::Transform* node, unsigned life);
};
