/*
 * Gives shop stations shared events and helpers for item objects. An object's type is read from
 * its ItemDetails marker, which TakeItem sets and TopItemOfType relies on when searching a shelf.
 * The shelf helpers treat child order as stack order, bottom first.
 */
#include "shop/shop_links.h"

#include "core/pool/pool.h"
#include "platform/game_object.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "shop/item_controller.h"
#include "shop/item_details.h"

platform::Event<platform::RaisedBy<TableBehaviour, CashierWorkerBehaviour>, TableZone*>
    ShopLinks::OnTaskCountChanged;
platform::Event<StoreStallBehaviour, TableZone*> ShopLinks::OnFirstRackOfZoneOpened;
platform::Event<StoreStallBehaviour, TableZone*> ShopLinks::OnRackUpgraded;

// Static events outlive a scene, so subscribers from the previous run are dropped on reset.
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
    platform::GameObject* object = item->pool->GetPooledObject();
    if (!object) return nullptr;
    // Shelves and customers read the type back from the object: a model built without the marker gets one.
    if (auto* details = object->GetComponent<ItemDetails>())
        details->itemType = type;
    else
        object->AddComponent<ItemDetails>(type);
    return object;
}

platform::GameObject* ShopLinks::TopItemOfType(const platform::Transform* shelf, Item::Type type) {
    if (!shelf) return nullptr;
    const std::vector<platform::Transform*>& children = shelf->children();
    // Searching from the last child finds the topmost match first.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (TypeOf((*it)->gameObject()) == type) return &(*it)->gameObject();
    return nullptr;
}

// With `h` at 0.5, three children land at 0, 0.5 and 1.0. Run after a removal, this closes the
// gap.
void ShopLinks::RestackChildren(platform::Transform* shelf, float h) {
    if (!shelf) return;
    float height = 0.0f;
    for (platform::Transform* child : shelf->children()) {
        child->SetLocalPosition(platform::Vector3(0.0f, height, 0.0f));
        child->SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        height += h;
    }
}
