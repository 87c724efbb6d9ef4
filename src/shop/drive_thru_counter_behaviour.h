#pragma once

#include "platform/component.h"
#include "shop/item.h"

namespace platform {
class Collider;
class GameObject;
class Transform;
}  // namespace platform

class Cashier;
class DriveThruCounterStackBehaviour;
class MoneyStackBehaviour;
class ShopWorker;

/// The drive-thru counter: the player walking in sets every carried TeaSet on the tea stack and every
/// CoffeeSet on the coffee stack and keeps everything else; drive-thru customers take from the stacks
/// and pay onto the counter's pile.
class DriveThruCounterBehaviour : public platform::Component {
public:
    platform::Transform* storageContainerCounter = nullptr;
    MoneyStackBehaviour* moneyStackBehaviour = nullptr;
    DriveThruCounterStackBehaviour* driveThruCounterStackBehaviourTea = nullptr;
    DriveThruCounterStackBehaviour* driveThruCounterStackBehaviourCoffee = nullptr;
    Cashier* cashier = nullptr;
    Item::Type currentRequiredOrder = Item::Type::None;

    /// Routes CoffeeSet to the coffee stack and TeaSet to the tea stack and remembers the asked type
    /// as the current order; other types: false.
    bool HasRequiredOrder(Item::Type type);
    /// The top set of `type` from its stack; none for other types.
    platform::GameObject* GetItem(Item::Type type);
    /// Moves all of a worker's tea and coffee sets onto their stacks.
    void PlaceOrderWorker(ShopWorker* worker);
    /// Customers pay onto the counter's pile.
    void OnMoneyAdded(int amount);
    void RegroupItems();

    void OnTriggerEnter(platform::Collider& other) override;

private:
    DriveThruCounterStackBehaviour* StackFor(Item::Type type) const;
};
