#pragma once

#include <memory>

#include "shop/item.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class DispenserBuilding;
class ItemStorageCase;

/// Anything that carries items in its hands (the player, workers), slots in stack order.
class IItemCarrying {
public:
    virtual ~IItemCarrying() = default;

    /// The carrier's scene node.
    virtual platform::Transform& CarrierTransform() = 0;
    /// Some slot holds an item of this type.
    virtual bool HasItem(Item::Type type) const = 0;
    /// Takes `itemObject` from `dispenser` into the stack; none when refused.
    virtual std::shared_ptr<ItemStorageCase> AddItem(Item::Type type, DispenserBuilding* dispenser,
                                                     platform::GameObject* itemObject) = 0;
    /// Takes the top-most item of this type out of the stack.
    virtual void RemoveItem(Item::Type type) = 0;
    /// Another item would fit.
    virtual bool HasFreeSpace() const = 0;
};
