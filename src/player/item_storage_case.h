#pragma once

#include <memory>
#include <vector>

#include "shop/item.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Velmora {
class Pool;
}

/// One slot of a carried stack: the carried object, what it is, and the pooled anchor that holds it in
/// place. The same slot type and the shared "StorageHolder" anchors serve the player and the workers.
class ItemStorageCase {
public:
    /// Name of the shared pool of anchors.
    static constexpr const char* STORAGE_HOLDER_POOL_NAME = "StorageHolder";

    /// Position in the stack, 0 = bottom.
    int index = 0;
    platform::GameObject* itemObject = nullptr;
    Item::Type itemType = Item::Type::None;
    /// The definition (gives the slot's height); none for pieces without one.
    Item* item = nullptr;
    /// The item has arrived in the hands.
    bool isPicked = false;
    /// The pooled anchor of this slot.
    platform::GameObject* storageObject = nullptr;

    ItemStorageCase(platform::GameObject* itemObject_, Item::Type itemType_, Item* item_,
                    platform::GameObject* storageObject_)
        : itemObject(itemObject_), itemType(itemType_), item(item_), storageObject(storageObject_) {}

    void SetIndex(int value) { index = value; }
    void MarkAsPicked() { isPicked = true; }
    /// Height of this slot in the stack.
    float Height() const;
    /// The item is consumed: anchor and item are detached and deactivated (the item returns to its pool).
    void Reset();
    /// The item is handed over: it is detached into the world where it is and stays visible; the anchor
    /// is detached and deactivated.
    void ResetTransform();

    /// The shared anchor pool (template "Storage Holder", 3 copies, grows); made on first use.
    static Velmora::Pool& StorageHolderPool();
    /// An anchor parented to `storage` at local (0, height, 0), identity rotation, unit scale, active.
    static platform::GameObject* TakeAnchor(platform::Transform& storage, float height);
    /// Renumbers the slots from the bottom and puts each anchor on top of the ones below; returns the
    /// stack height.
    static float Restack(std::vector<std::shared_ptr<ItemStorageCase>>& slots);
};
