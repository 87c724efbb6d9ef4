#pragma once

#include <vector>

#include "platform/component.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

class CashierWorkerBehaviour;

/// The trigger volume at a counter's cashier post. Until a cashier is hired, the player standing in it
/// mans the post; the first object in the post decides, so a customer who stepped in first keeps the
/// post unmanned even with the player beside it.
class Cashier : public platform::Component {
public:
    /// The hireable cashier of this post.
    CashierWorkerBehaviour* cashierWorker = nullptr;

    /// The player mans the post.
    bool IsCashierPresent() const { return isCashierPresent; }
    /// Customers can pay: the post is manned or a cashier is hired.
    bool IsServing() const;
    /// The objects inside the post, in the order they came in.
    const std::vector<platform::GameObject*>& ObjectsInTrigger() const { return objectsInTrigger; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    void Rescan();

    bool isCashierPresent = false;
    std::vector<platform::GameObject*> objectsInTrigger;
};
