#pragma once

#include <vector>

#include "customers/spawner_type.h"
#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Transform;
}

class VisitorBehaviour;

/// The line at a store rack or a ride. Nobody walks when the head leaves: the ring of slots rotates
/// instead, so every customer's slot index drops by one while it stays where it stands.
class StallQueueManager : public platform::Component {
public:
    /// The slots in order; at least maxQueueSize of them.
    std::vector<platform::Transform*> queuePositions;
    /// What its customers come for.
    SpawnerType type = SpawnerType::None;
    /// Capacity.
    int maxQueueSize = 3;

    /// In line order; index 0 is the head.
    std::vector<VisitorBehaviour*> customersInQueue;
    /// Position and rotation of the slot given last (slot 0 before any).
    platform::Vector3 nextQueuePosition{0.0f};
    platform::Quaternion nextQueueRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Reset to 0 on every removal.
    int index = 0;
    /// The queue has advanced.
    bool reachedFwd = false;

    void Start() override;

    int QueueSize() const { return static_cast<int>(customersInQueue.size()); }
    bool CheckQueueSizeFull() const { return QueueSize() >= maxQueueSize; }
    /// Appends `customer` (once), tells it whether it is first and sets the next slot's pose.
    void AddCustomerInQueue(VisitorBehaviour* customer);
    /// The head leaves; the ring of slots rotates with the line.
    void RemoveCustomerFromQueue();
    /// `customer` leaves the line wherever it stands (customers of one rack may leave out of order); its
    /// slot goes to the end of the ring, so everyone else keeps the slot it stands at. Not listed: nothing.
    void RemoveCustomerFromQueue(VisitorBehaviour* customer);
    /// The customer at `i` is told it is no longer first; the head may take items at once.
    void MoveQueueForward(int i);
    /// `customer` took an item: the one behind it may show its order too.
    void PickNextItems(VisitorBehaviour* customer);
    const std::vector<VisitorBehaviour*>& CustomersInQueue() const { return customersInQueue; }
    SpawnerType Type() const { return type; }
    /// Position of slot 0, or the queue's own position without slots.
    platform::Vector3 FirstSlotPosition() const;
};
