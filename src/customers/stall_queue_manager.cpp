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
    if (std::find(customersInQueue.begin(), customersInQueue.end(), customer) != customersInQueue.end()) return;
    customersInQueue.push_back(customer);
    const int n = QueueSize();
    customer->FirstInQueue = n < 2;
    const int slot = std::min(n - 1, static_cast<int>(queuePositions.size()) - 1);
    if (slot >= 0 && queuePositions[static_cast<std::size_t>(slot)]) {
        platform::Transform* node = queuePositions[static_cast<std::size_t>(slot)];
        nextQueuePosition = node->position();
        nextQueueRotation = node->rotation();
    }
}

void StallQueueManager::RemoveCustomerFromQueue() {
    if (customersInQueue.empty()) return;
    customersInQueue.erase(customersInQueue.begin());
    if (!queuePositions.empty()) std::rotate(queuePositions.begin(), queuePositions.begin() + 1, queuePositions.end());
    reachedFwd = false;
    if (customersInQueue.empty()) return;
    customersInQueue.front()->canPickItems = false;
    for (int i = 0; i < QueueSize(); ++i) MoveQueueForward(i);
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

void StallQueueManager::ForgetCustomer(VisitorBehaviour* customer) {
    auto it = std::find(customersInQueue.begin(), customersInQueue.end(), customer);
    if (it == customersInQueue.end()) return;
    if (it == customersInQueue.begin()) {
        RemoveCustomerFromQueue();
        return;
    }
    customersInQueue.erase(it);
}
