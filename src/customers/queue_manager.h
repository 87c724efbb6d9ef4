#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

class VisitorBehaviour;

/// The cash counter's line: slots in a straight row from the queue's own position. When the head leaves,
/// every customer walks one slot forward and the one reaching slot 0 starts paying.
class QueueManager : public platform::Component {
public:
    /// Distance from one slot to the next.
    platform::Vector3 queueOffset{0.0f, 0.0f, -3.0f};
    /// Number of slots.
    int maxQueueSize = 5;

    /// Slot i = own position + queueOffset × i.
    std::vector<platform::Vector3> queuePositions;
    /// In line order; index 0 is the head.
    std::vector<VisitorBehaviour*> customersInQueue;
    /// The slot of the customer added last (own position before any).
    platform::Vector3 nextQueuePosition{0.0f};
    /// The head reached slot 0 after the last advance.
    bool reachedFwd = false;

    void Awake() override;
    /// Rebuilds the slots from the current position, offset and size (a builder that sets them late).
    void BuildQueuePositions();

    /// Customers in line.
    int QueueSize() const { return static_cast<int>(customersInQueue.size()); }
    /// No free slot left.
    bool CheckQueueSizeFull() const { return QueueSize() >= maxQueueSize; }
    /// Appends `customer` (once) and tells it whether it is first; read nextQueuePosition right after.
    void AddCustomerInQueue(VisitorBehaviour* customer);
    /// The head leaves; the others walk one slot forward.
    void RemoveCustomerFromQueue();
    /// `customer` leaves the line wherever it stands; those behind it walk one slot forward. Not listed:
    /// nothing.
    void RemoveCustomerFromQueue(VisitorBehaviour* customer);
    /// The customer at `i` walks to slot i; reaching slot 0 it starts paying.
    void MoveQueueForward(int i);
    const std::vector<VisitorBehaviour*>& CustomersInQueue() const { return customersInQueue; }
};
