#pragma once

#include <cstdint>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"
#include "shop/item.h"
#include "shop/item_carrying.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class CashierWorkerBehaviour;
class DispenserBuilding;
class StoreStallBehaviour;
class TableBehaviour;
class TableZone;

/// One slot of a carried stack as the stations see it, bottom first.
struct CarriedItem {
    Item::Type type = Item::Type::None;
    platform::GameObject* object = nullptr;
};

/// What the stations need of the player's carrying stack. The player character derives from it next to
/// platform::Component; stations find it with GetComponentInParent<ShopPlayer>() on the collider that
/// entered (tagged "Player").
class ShopPlayer {
public:
    virtual ~ShopPlayer() = default;
    /// The player's own node.
    virtual platform::Transform& PlayerTransform() = 0;
    /// Not carrying trash and fewer items than the capacity.
    virtual bool HasFreeSpace() const = 0;
    virtual bool IsCarryingTrash() const = 0;
    /// An item is flying in from a dispenser.
    virtual bool IsPickingItem() const = 0;
    /// The carried slots, bottom first (only arrived items).
    virtual std::vector<CarriedItem> CarriedItems() const = 0;
    /// Takes `itemObject` from `dispenser`, flying in from `itemPosition`; false when refused.
    virtual bool PickItem(Item::Type type, const platform::Vector3& itemPosition,
                          DispenserBuilding* dispenser, platform::GameObject& itemObject) = 0;
    /// Sends the top item to `placePos` and parents it to `placeTransform`; the item, or none.
    virtual platform::GameObject* PlaceItem(const platform::Vector3& placePos,
                                            platform::Transform* placeTransform) = 0;
    /// Hands the topmost item of `type` over: its slot goes, the object stays in the world for the taker.
    virtual void RemoveOrder(Item::Type type) = 0;
    /// Empties the carried trash into `container`, piece by piece.
    virtual void DropTrash(platform::Transform& container) = 0;
    /// Shows "MAX" over the player (at most once per second).
    virtual void ShowMaxText() = 0;
};

/// What the stations need of a worker loading at a dispenser or unloading at a rack, beyond the carrier
/// interface (AddItem takes an item from a dispenser; the worker asks it again on arrival while it has
/// room; RemoveItem hands the topmost item of a type over, the object staying in the world for the
/// taker). The worker derives from it next to platform::Component.
class ShopWorker : public IItemCarrying {
public:
    virtual bool IsCarryingTrash() const = 0;
    /// The carried slots, bottom first.
    virtual std::vector<CarriedItem> CarriedItems() const = 0;
    /// Stops walking.
    virtual void StopMoving() = 0;
    /// Loaded (or nothing left to load): the worker goes to deliver.
    virtual void SwitchToDelivering() = 0;
    /// Unloaded everything: the worker forgets it carries goods (`hasFoodItems`).
    virtual void ClearFoodItems() = 0;
};

/// Where the shop stations reach the parts of the game that come later. Cleared on restart; an unset
/// hook means the feature is absent.
struct ShopLinks {
    /// Something was bought whose count the player's task progress shows.
    static platform::Event<platform::RaisedBy<TableBehaviour, CashierWorkerBehaviour>, TableZone*>
        OnTaskCountChanged;
    /// The first rack of a zone other than the first opened: that zone's first visitor spawner starts
    /// spawning (every 3 s, not forced).
    static platform::Event<StoreStallBehaviour, TableZone*> OnFirstRackOfZoneOpened;
    /// A rack was upgraded: the level's drummer plays the zone's tune.
    static platform::Event<StoreStallBehaviour, TableZone*> OnRackUpgraded;

    /// Height of one item of `type` (`modelHeight`); 0 for a type without a definition.
    static float ModelHeight(Item::Type type);
    /// The type an item object carries (`ItemDetails`), Unknown when it carries none.
    static Item::Type TypeOf(const platform::GameObject& object);
    /// An active object from the pool of `type`'s definition, or none when the type has no definition.
    static platform::GameObject* TakeItem(Item::Type type);
    /// The topmost (last) child of `shelf` whose item type is `type`; none when there is none.
    static platform::GameObject* TopItemOfType(const platform::Transform* shelf, Item::Type type);
    /// Sets the children of `shelf` at local heights 0, h, 2h, … with identity local rotation.
    static void RestackChildren(platform::Transform* shelf, float h);
};
