#pragma once

#include "platform/component.h"
#include "shop/item.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class ShopWorker;

/// One stack of the drive-thru counter (tea sets or coffee sets): items set down here fly onto the top
/// of the stack.
class DriveThruCounterStackBehaviour : public platform::Component {
public:
    /// Seconds of an item's turn and flight, and the height of its arc.
    static constexpr float PLACE_TIME = 0.5f;
    static constexpr float PLACE_ARC = 4.0f;

    /// The stack node (this object when unset).
    platform::Transform* storageContainerCounter = nullptr;
    Item::Type currentRequiredOrder = Item::Type::None;

    /// Puts `itemObject` of `type` on top of the stack.
    void PlaceOrder(platform::GameObject* itemObject, Item::Type type);
    /// Moves every tea and coffee set of a worker onto this stack.
    void PlaceOrderWorker(ShopWorker* worker);
    bool HasRequiredOrder(Item::Type type) const;
    platform::GameObject* GetItem(Item::Type type);
    /// Restacks by the TeaSet height.
    void RegroupItems();
    /// Items on the stack.
    int Count() const;

private:
    platform::Transform& Stack() const;
};
