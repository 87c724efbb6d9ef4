/*
 * Keeps a line of customers who stay where they stand. Adding one publishes the pose of its slot
 * in nextQueuePosition and nextQueueRotation. Removing one moves the freed slot to the end of
 * queuePositions, so customer i and slot i match again without a walk; if it was the head, the
 * next customer also becomes first and may pick. PickNextItems marks the customer behind the given
 * one as first too, while both are still in line.
 */
#include "customers/stall_queue_manager.h"

#include <algorithm>

#include "customers/visitor_behaviour.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/transform.h"

void StallQueueManager::Start() {
    if (customersInQueue.empty()) nextQueuePosition = FirstSlotPosition();
}

platform::Vector3 StallQueueManager::FirstSlotPosition() const {
    return !queuePositions.empty() && queuePositions.front() ? queuePositions.front()->position()
                                                             : transform().position();
}

void StallQueueManager::AddCustomerInQueue(VisitorBehaviour* customer) {
    if (!customer) return;
    if (std::find(customersInQueue.begin(), customersInQueue.end(), customer) != customersInQueue.end())
        return;
    customersInQueue.push_back(customer);
    const int n = QueueSize();
    customer->FirstInQueue = n < 2;
    // With 3 slots a fourth customer gives min(3, 2) = 2 and shares the last slot; with no slots
    // the result is -1 and the pose stays as it was.
    const int slot = std::min(n - 1, static_cast<int>(queuePositions.size()) - 1);
    if (slot >= 0 && queuePositions[static_cast<std::size_t>(slot)]) {
        platform::Transform* node = queuePositions[static_cast<std::size_t>(slot)];
        nextQueuePosition = node->position();
        nextQueueRotation = node->rotation();
    }
}

void StallQueueManager::RemoveCustomerFromQueue() {
    if (!customersInQueue.empty()) RemoveCustomerFromQueue(customersInQueue.front());
}

// With slots A, B, C and the head leaving, k is 0 and the ring becomes B, C, A: the customers at B
// and C are now 0 and 1. If the second of three leaves, the ring becomes A, C, B.
void StallQueueManager::RemoveCustomerFromQueue(VisitorBehaviour* customer) {
    auto it = std::find(customersInQueue.begin(), customersInQueue.end(), customer);
    if (it == customersInQueue.end()) return;
    const auto k = static_cast<std::size_t>(it - customersInQueue.begin());
    customersInQueue.erase(it);
    // Slot k is free now: it goes to the back, so slot i is again where customer i stands.
    if (k < queuePositions.size())
        std::rotate(queuePositions.begin() + static_cast<std::ptrdiff_t>(k),
                    queuePositions.begin() + static_cast<std::ptrdiff_t>(k) + 1, queuePositions.end());
    if (k != 0) return;
    reachedFwd = false;
    if (customersInQueue.empty()) return;
    customersInQueue.front()->canPickItems = false;
    for (int i = 0; i < QueueSize(); ++i) MoveQueueForward(i);
    // Set after the loop, since MoveQueueForward clears the flag on the head as well.
    customersInQueue.front()->FirstInQueue = true;
    index = 0;
}

void StallQueueManager::MoveQueueForward(int i) {
    if (i < 0 || i >= QueueSize()) return;
    VisitorBehaviour* customer = customersInQueue[static_cast<std::size_t>(i)];
    customer->FirstInQueue = false;
    if (customer->Agent()) customer->Agent()->stoppingDistance = 1.0f;
    if (i == 0) {
        customer->canPickItems = true;
        reachedFwd = true;
    }
}

void StallQueueManager::PickNextItems(VisitorBehaviour* customer) {
    for (int k = 0; k + 1 < QueueSize(); ++k)
        if (customersInQueue[static_cast<std::size_t>(k)] == customer)
            customersInQueue[static_cast<std::size_t>(k) + 1]->FirstInQueue = true;
}
