#include "staff/cashier.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "staff/cashier_worker_behaviour.h"

bool Cashier::IsServing() const {
    return isCashierPresent || (cashierWorker && cashierWorker->IsOpened());
}

void Cashier::OnTriggerEnter(platform::Collider& other) {
    if (cashierWorker && cashierWorker->IsOpened()) return;
    // Only people step into the post: a fixed trigger volume that overlaps it (a zone detector, a pad)
    // is not someone standing there, and it would otherwise stay first in line for good.
    if (other.isTrigger && !other.attachedRigidbody()) return;
    platform::GameObject* object = &other.gameObject();
    if (std::find(objectsInTrigger.begin(), objectsInTrigger.end(), object) == objectsInTrigger.end())
        objectsInTrigger.push_back(object);
    Rescan();
}

void Cashier::OnTriggerExit(platform::Collider& other) {
    if (cashierWorker && cashierWorker->IsOpened()) return;
    std::erase(objectsInTrigger, &other.gameObject());
    Rescan();
}

void Cashier::Rescan() {
    // The first object in the list decides: a customer who came in before the player keeps it unmanned.
    isCashierPresent = !objectsInTrigger.empty() && objectsInTrigger.front()->CompareTag("Player");
    if (cashierWorker)
        cashierWorker->SetBorderColor(isCashierPresent ? CashierWorkerBehaviour::BORDER_ACTIVE
                                                       : CashierWorkerBehaviour::BORDER_IDLE);
}
