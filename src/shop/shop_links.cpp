#include "shop/shop_links.h"

#include "core/pool/pool.h"
#include "platform/game_object.h"
#include "platform/statics.h"
#include "shop/item_controller.h"
#include "shop/item_details.h"

platform::Event<TableZone*> ShopLinks::OnTaskCountChanged;
platform::Event<TableZone*> ShopLinks::OnFirstRackOfZoneOpened;
platform::Event<TableZone*> ShopLinks::OnRackUpgraded;

TOYSHOP_STATIC_RESET({
    ShopLinks::OnTaskCountChanged.Clear();
    ShopLinks::OnFirstRackOfZoneOpened.Clear();
    ShopLinks::OnRackUpgraded.Clear();
});

float ShopLinks::ModelHeight(Item::Type type) {
    const Item* item = ItemController::GetItem(type);
    return item ? item->modelHeight : 0.0f;
}

Item::Type ShopLinks::TypeOf(const platform::GameObject& object) {
    const ItemDetails* details = object.GetComponent<ItemDetails>();
    return details ? details->itemType : Item::Type::Unknown;
}

platform::GameObject* ShopLinks::TakeItem(Item::Type type) {
    const Item* item = ItemController::GetItem(type);
    if (!item || !item->pool) return nullptr;
    return item->pool->GetPooledObject();
}
