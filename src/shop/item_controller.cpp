/*
 * Builds the item-type lookup and the object pools once, then serves them through static
 * functions. Initialise has to run first: until then GetItem finds nothing, and both
 * SpawnIndicator and TakeItemObject return null. The definitions are held by shared pointers in a
 * static list, the map points into them, and the pools belong to the controller instance.
 */
#include "shop/item_controller.h"

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "shop/item_details.h"
#include "shop/item_indicator_behaviour.h"

ItemController* ItemController::instance = nullptr;
std::vector<std::shared_ptr<Item>> ItemController::registeredItems;
std::map<Item::Type, Item*> ItemController::itemsTypeLink;

TOYSHOP_STATIC_RESET({ ItemController::ResetStatics(); });

void ItemController::ResetStatics() {
    instance = nullptr;
    registeredItems.clear();
    itemsTypeLink.clear();
}

void ItemController::Initialise() {
    instance = this;
    registeredItems.clear();
    itemsTypeLink.clear();
    itemPools.clear();
    if (itemsDatabase) registeredItems = itemsDatabase->items;
    for (const std::shared_ptr<Item>& item : registeredItems) {
        if (!item) continue;
        // The first definition of a type wins. A later one is logged and gets neither a pool nor a
        // map entry, though it stays in the list GetItems returns.
        if (itemsTypeLink.contains(item->itemType)) {
            platform::Log::Error("[Item System]: Item " + ItemTypeName(item->itemType) +
                                 " already exists in database!");
            continue;
        }
        // The definition may still point at a pool destroyed by the clear above. Without a model
        // the pointer stays null, which TakeItemObject checks.
        item->pool = nullptr;
        if (item->model) {
            itemPools.push_back(std::make_unique<Velmora::Pool>(Velmora::PoolSettings(item->model, 0, true)));
            // The pool itself lives on the heap, so this raw pointer stays valid when the vector
            // grows.
            item->pool = itemPools.back().get();
        }
        itemsTypeLink.emplace(item->itemType, item.get());
    }
    indicatorPool.reset();
    if (indicatorObject)
        indicatorPool = std::make_unique<Velmora::Pool>(Velmora::PoolSettings(indicatorObject, 0, true));
}

void ItemController::OnDestroy() {
    // A controller that has already been replaced must not wipe the look-ups of its successor.
    if (instance == this) ResetStatics();
}

Item* ItemController::GetItem(Item::Type type) {
    const auto it = itemsTypeLink.find(type);
    return it == itemsTypeLink.end() ? nullptr : it->second;
}

const std::vector<std::shared_ptr<Item>>& ItemController::GetItems() {
    return registeredItems;
}

ItemIndicatorBehaviour* ItemController::SpawnIndicator(const platform::Vector3& position, Item::Type type,
                                                       int quantity, bool noSeat) {
    if (!instance || !instance->indicatorPool) return nullptr;
    platform::GameObject* object = instance->indicatorPool->GetPooledObject(false);
    if (!object) return nullptr;
    auto* indicator = object->GetComponent<ItemIndicatorBehaviour>();
    if (!indicator) {
        platform::Log::Error("[Item System]: Indicator template \"" + instance->indicatorObject.name() +
                             "\" has no indicator component");
        return nullptr;
    }
    // Position and zero scale are set before activation, so the bubble grows from nothing to full
    // size in 0.3 s at its new place.
    object->transform().SetPosition(position);
    object->transform().SetLocalScale(platform::Vector3(0.0f));
    object->SetActive(true);
    Velmora::DOScale(object->transform(), 1.0f, 0.3f)->SetEasing(Velmora::Ease::Type::CubicOut);
    indicator->Initialise(type, quantity, noSeat);
    return indicator;
}

platform::GameObject* ItemController::TakeItemObject(Item::Type type) {
    Item* item = GetItem(type);
    if (!item || !item->pool) return nullptr;
    platform::GameObject* object = item->pool->GetPooledObject(true);
    if (!object) return nullptr;
    // Containers read the type back from the object, so a model without the marker gets one.
    if (auto* details = object->GetComponent<ItemDetails>())
        details->itemType = type;
    else
        object->AddComponent<ItemDetails>(type);
    return object;
}
