/*
 * Keeps customers in a straight row of fixed slots and walks them up when someone leaves. Adding a
 * customer only records it and sets nextQueuePosition; no walk is started for it here. Removing
 * one sends each customer behind the gap one slot on, and the arrival callback of that walk turns
 * it round and, at slot 0, starts the Paying state. The index in customersInQueue is also the slot
 * index, which ties removal, walking and arrival together.
 */
#include "customers/queue_manager.h"

#include <algorithm>

#include "core/tween/transform_tweens.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_state_machine_controller.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/transform.h"

void QueueManager::Awake() {
    BuildQueuePositions();
}

void QueueManager::BuildQueuePositions() {
    const platform::Vector3 origin = transform().position();
    if (customersInQueue.empty()) nextQueuePosition = origin;
    queuePositions.clear();
    for (int i = 0; i < maxQueueSize; ++i)
        queuePositions.push_back(origin + queueOffset * static_cast<float>(i));
}

void QueueManager::AddCustomerInQueue(VisitorBehaviour* customer) {
    if (!customer) return;
    if (std::find(customersInQueue.begin(), customersInQueue.end(), customer) != customersInQueue.end())
        return;
    // Fewer slots than maxQueueSize means the size was raised since the last build, so the row is
    // laid out again from the current position.
    if (static_cast<int>(queuePositions.size()) < maxQueueSize) BuildQueuePositions();
    customersInQueue.push_back(customer);
    const int n = QueueSize();
    customer->FirstInQueue = n < 2;
    // Beyond the slots (a caller that skipped the size check) the last slot is reused rather than read past.
    const int slot = std::min(n - 1, static_cast<int>(queuePositions.size()) - 1);
    if (slot >= 0) nextQueuePosition = queuePositions[static_cast<std::size_t>(slot)];
}

void QueueManager::RemoveCustomerFromQueue() {
    if (!customersInQueue.empty()) RemoveCustomerFromQueue(customersInQueue.front());
}

void QueueManager::RemoveCustomerFromQueue(VisitorBehaviour* customer) {
    auto it = std::find(customersInQueue.begin(), customersInQueue.end(), customer);
    if (it == customersInQueue.end()) return;
    const int k = static_cast<int>(it - customersInQueue.begin());
    customersInQueue.erase(it);
    if (k == 0) reachedFwd = false;
    if (customersInQueue.empty()) return;
    if (k == 0) customersInQueue.front()->canPickItems = false;
    // Those ahead of the leaver already stand at their slots.
    for (int i = k; i < QueueSize(); ++i) MoveQueueForward(i);
    // MoveQueueForward clears this flag on each customer it moves, the new head included, so it is
    // set again after the loop.
    customersInQueue.front()->FirstInQueue = true;
}

void QueueManager::MoveQueueForward(int i) {
    if (i < 0 || i >= QueueSize() || i >= static_cast<int>(queuePositions.size())) return;
    VisitorBehaviour* customer = customersInQueue[static_cast<std::size_t>(i)];
    customer->FirstInQueue = false;
    if (customer->Agent()) customer->Agent()->stoppingDistance = 1.0f;
    // The arrival looks its customer up by index. A further removal calls this method again with
    // the lower index, and SetTargetPosition replaces the pending callback, so the index follows
    // the customer's latest slot.
    customer->SetTargetPosition(queuePositions[static_cast<std::size_t>(i)], [this, i] {
        if (i >= QueueSize()) return;
        VisitorBehaviour* arrived = customersInQueue[static_cast<std::size_t>(i)];
        arrived->TrackTween(
            Velmora::DORotate(arrived->transform(), platform::Vector3{0.0f, 180.0f, 0.0f}, 0.3f));
        arrived->SetAnimatorBool(VisitorBehaviour::RUN_HASH(), false);
        if (i == 0) {
            arrived->OnNavMeshUpdated(VisitorStateMachineController::State::Paying);
            reachedFwd = true;
        }
    });
}
