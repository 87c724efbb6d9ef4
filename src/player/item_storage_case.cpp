/*
 * Manages the slots of a carried stack, each pairing an item with a pooled anchor. TakeAnchor
 * supplies an anchor at a given height, Restack closes the gaps after slots change, and the two
 * reset methods give the anchor up, either hiding the item or leaving it in the world.
 */
#include "player/item_storage_case.h"

#include <memory>

#include "core/pool/pool.h"
#include "core/pool/pool_manager.h"
#include "core/pool/pool_settings.h"
#include "platform/game_object.h"
#include "platform/prefab.h"
#include "platform/statics.h"

namespace {
// The registry owns the pool; this only caches it for the current engine.
Velmora::Pool* storageHolderPool = nullptr;
}  // namespace

TOYSHOP_STATIC_RESET({ storageHolderPool = nullptr; });

// A slot without a definition adds no height, so the slot above it sits at the same level.
float ItemStorageCase::Height() const {
    return item ? item->modelHeight : 0.0f;
}

void ItemStorageCase::Reset() {
    if (storageObject) {
        storageObject->transform().SetParent(nullptr);
        storageObject->SetActive(false);
    }
    if (itemObject) {
        itemObject->transform().SetParent(nullptr);
        itemObject->SetActive(false);
    }
}

void ItemStorageCase::ResetTransform() {
    if (!storageObject) return;
    platform::Transform& anchor = storageObject->transform();
    // The item is expected as the anchor's first child. It must be detached, keeping its world
    // pose, before the anchor is deactivated, or it would be hidden along with it.
    if (anchor.childCount() > 0) anchor.GetChild(0)->SetParent(nullptr, true);
    anchor.SetParent(nullptr);
    storageObject->SetActive(false);
}

Velmora::Pool& ItemStorageCase::StorageHolderPool() {
    if (!storageHolderPool) {
        // Looks for a registered pool before adding one, so an existing pool of that name is
        // shared.
        storageHolderPool = Velmora::PoolManager::GetPoolByName(STORAGE_HOLDER_POOL_NAME);
        if (!storageHolderPool)
            storageHolderPool = Velmora::PoolManager::AddPool(Velmora::PoolSettings(
                STORAGE_HOLDER_POOL_NAME, platform::Prefab("Storage Holder", [](platform::GameObject&) {}), 3,
                true));
    }
    return *storageHolderPool;
}

platform::GameObject* ItemStorageCase::TakeAnchor(platform::Transform& storage, float height) {
    platform::GameObject* anchor = StorageHolderPool().GetPooledObject(false);
    if (!anchor) return nullptr;
    platform::Transform& t = anchor->transform();
    t.SetParent(&storage, false);
    // A reused anchor still has the pose of its last use, so position, rotation and scale are all
    // set again.
    t.SetLocalPosition({0.0f, height, 0.0f});
    t.SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(platform::Vector3(1.0f));
    anchor->SetActive(true);
    return anchor;
}

// Slots must not be null, though their anchors may be. Heights of 0.5, 0.3 and 0.4 put the anchors
// at 0, 0.5 and 0.8 and return 1.2, the level for the next item.
float ItemStorageCase::Restack(std::vector<std::shared_ptr<ItemStorageCase>>& slots) {
    float height = 0.0f;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ItemStorageCase& slot = *slots[i];
        slot.SetIndex(static_cast<int>(i));
        if (slot.storageObject) slot.storageObject->transform().SetLocalPosition({0.0f, height, 0.0f});
        height += slot.Height();
    }
    return height;
}
