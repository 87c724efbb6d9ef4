#pragma once

#include <vector>

#include "core/tween/tween_case.h"
#include "customers/customer_links.h"
#include "platform/audio/audio_controller.h"
#include "platform/event.h"
#include "platform/routine.h"
#include "shop/item.h"
#include "tables/table_behaviour.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class DispenserBuilding;
class ShopPlayer;
class ShopWorker;

/// A shelf where customers pick up the items they came for. The player and workers stock it from
/// dispensers; the customer first in its queue names the item it wants (`currentRequiredOrder`) and
/// takes items off it one by one. Bought on a pad, upgraded through a row of models, it may own a
/// dispenser that opens with it. Its stock is runtime only.
class StoreStallBehaviour : public TableBehaviour, public ICustomerRack {
public:
    /// Seconds between two items a giver puts on the shelf.
    static constexpr float PLACE_STEP = 0.1f;
    /// Seconds of a placed item's flight and the height of its arc.
    static constexpr float PLACE_FLIGHT = 0.1f;
    static constexpr float PLACE_ARC = 8.0f;
    /// Seconds a placed item takes to turn to the shelf.
    static constexpr float PLACE_TURN = 0.5f;
    /// Seconds before a worker retries while another worker is unloading here.
    static constexpr float WORKER_RETRY_DELAY = 2.0f;
    /// Seconds after opening before the zone's next object unlocks.
    static constexpr float UNLOCK_NEXT_DELAY = 1.5f;
    /// Seconds after an upgrade before the next upgrade pad appears.
    static constexpr float NEXT_UPGRADE_PAD_DELAY = 5.0f;
    /// Seconds after start-up before the upgrade model is applied.
    static constexpr float APPLY_MODEL_DELAY = 0.5f;
    /// Kept with the rack's statics (`delay`).
    static constexpr float delay = 3.0f;
    /// Effects hash of "Machine Upgrade".
    static int UPGRADE_PILLAR_HASH();

    // Values set on the object.
    /// The shelf slots in filling order; their count is the capacity.
    std::vector<platform::Transform*> positions;
    /// Shelf nodes customers search (only the tea one); the flow works when it is storageContainer.
    platform::Transform* storageContainerTea = nullptr;
    platform::Transform* storageContainerCoffee = nullptr;
    /// One model per upgrade level.
    std::vector<platform::GameObject*> upModel;
    int maxUpgradeLevel = 4;
    std::vector<int> upgradePrices;
    platform::Transform* upgradeZoneTransform = nullptr;
    /// A dispenser opened together with the rack; may be absent.
    DispenserBuilding* dispenser = nullptr;

    // Run-time state.
    /// Items counted on the shelf.
    int itemCount = 0;
    /// The item type the customer now served here asks for; None while nobody asks.
    Item::Type currentRequiredOrder = Item::Type::None;
    int upgradeLevel = 0;
    int upgradePlacedCurrencyAmount = 0;
    bool workerPlacingOrder = false;
    bool allItemsPlaced = false;
    ShopWorker* workerPlacing = nullptr;
    /// Customers of this rack (kept by the customers).
    std::vector<platform::GameObject*> visitors;

    void Initialise(TableZone* zone, bool openingAnimation) override;
    void ActivateWithAnimation() override;
    void Lock() override;
    void PlaceCurrency(int amount) override;
    /// Opens the rack, or once opened buys the next upgrade.
    void OnPurchaseCompleted() override;
    void Load(const TableSaveData& data) override;
    TableSaveData Save() override;
    /// What lies on the shelf, bottom first (items on their way onto it included).
    std::vector<Item::Type> Stock() const;
    /// Keeps a saved stock for the shelf (before Initialise); an opened rack lays it out when initialised.
    void LoadStock(const std::vector<Item::Type>& stock) { savedStock = stock; }
    int UpgradePriceAmount() const override;
    int UpgradePlacedCurrencyAmount() const override { return upgradePlacedCurrencyAmount; }

    /// A stall-upgrade pad at upgradeZoneTransform, bound to the rack as an upgrade target.
    void CreateUpgradeZone(bool animation);
    /// The player stocks the shelf: every carried item of the requested type moves over, one every
    /// 0.1 s, until none is left or the shelf is full.
    void PlaceOrderPlayer(ShopPlayer* player, platform::AudioCase sound = {});
    /// A worker unloads: its items move over one every 0.1 s, any type; one worker at a time.
    void PlaceOrderWorker(ShopWorker* worker);
    /// Moves one item from a giver (the player or a worker) onto the shelf.
    void PlaceOrder(platform::GameObject* itemObject, Item::Type type, ShopPlayer* player, ShopWorker* worker,
                    platform::AudioCase sound = {});
    /// The rack wants restocking: opened and holding at most two thirds of its slots.
    bool NeedItems() const;
    /// Restacks the searched shelf by the height of the zone's shelf item.
    void RegroupItems();
    /// The zone's shelf item: 0 → DuckToy, 1 → PikachuToy, 2 → EggToy, 3 → OctopusToy, 4 → BearToy.
    static Item::Type GetRequiredItemType(int productID);

    // What customers use.
    /// Bought and open for customers.
    bool IsRackOpened() const override { return isOpened; }
    /// Some item of `type` lies on the searched shelf.
    bool HasRequiredOrder(Item::Type type) const override;
    /// The topmost item of `type` on the searched shelf; the taker detaches it and lowers ItemCount.
    platform::GameObject* GetItem(Item::Type type) override;
    /// The stock counter; takers lower it (not below 0).
    int& ItemCount() override { return itemCount; }
    /// The first customer in the queue names its item.
    void SetCurrentRequiredOrder(Item::Type type) override { currentRequiredOrder = type; }
    /// Customers pay the rack: the amount goes onto its pile.
    void OnMoneyAdded(int amount) override { TableBehaviour::OnMoneyAdded(amount); }
    /// A customer took one item: the count drops, never below 0.
    void OnItemTaken() { itemCount = itemCount > 0 ? itemCount - 1 : 0; }
    int Capacity() const { return static_cast<int>(positions.size()); }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnDestroy() override;

private:
    platform::Routine ContinuePlayer(ShopPlayer* player, platform::AudioCase sound);
    platform::Routine ContinueWorker(ShopWorker* worker);
    platform::Routine PlaceWorkerTop(ShopWorker* worker);
    platform::Routine RetryWorker(ShopWorker* worker);
    platform::Routine After(float seconds, platform::SimpleCallback callback);
    void ApplyUpgradeModel();
    void UnlockNextItem();
    bool IsFirstRackOfZone() const;
    platform::Transform* Shelf() const { return storageContainer ? storageContainer : storageContainerTea; }
    /// Lays the saved stock out on the shelf, as the last giver left it.
    void RestoreStock();

    Velmora::TweenCasePtr openCase;
    std::vector<Item::Type> savedStock;
};
