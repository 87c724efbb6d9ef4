#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/save/record_fields.h"
#include "platform/component.h"
#include "shop/item.h"
#include "shop/item_details.h"
#include "tables/table_machine.h"

namespace platform {
class Animator;
class GameObject;
class Transform;
}  // namespace platform

class RepairPopupBehaviour;
class TableBehaviour;
class Zone;
struct RawSaveEntry;

/// The saved state of a lobby machine.
struct LobbyMachineSaveData {
    int itemsAvailCount = 0;
    int itemCount = 0;
    TOYSHOP_RECORD_FIELDS(itemsAvailCount, itemCount)
};

/// A self-service machine on a table: it shows a stock of items in slots (or sells one type from a
/// counter); customers take one and pay the table's pile; the player refills it when empty.
class LobbyMachine : public platform::Component, public TableMachine {
public:
    bool singleItem = false;
    Item::Type singleItemType = Item::Type::None;
    int maxItems = 10;
    int itemCount = 0;
    std::vector<ItemDetails*> itemGroupList;
    platform::GameObject* EffectsParent = nullptr;
    platform::GameObject* refillUi = nullptr;
    float generateTime = 1.0f;

    TableBehaviour* tableBehavior = nullptr;
    platform::Animator* animator = nullptr;
    /// The refill pop-up: one in the machine's children, else one the machine puts on the HUD page.
    RepairPopupBehaviour* refillBehavior = nullptr;
    std::map<Item::Type, platform::Transform*> itemGroupDict;
    int totalItems = 0;
    std::vector<platform::GameObject*> itemsAvail;
    int ItemsAvailCount = 0;
    /// The type filled last; it prices every take.
    Item::Type pickedItem = Item::Type::None;
    int itemTypeindex = 0;

    /// Item objects by type (the item controller's pools); none when the type has no definition.
    static std::function<platform::GameObject*(Item::Type)> takeItemObject;
    /// Canvas units between the point over the machine and its refill pop-up.
    static constexpr float REFILL_POPUP_OFFSET = 20.0f;

    void Awake() override;
    void OnDestroy() override;
    void Initialize(bool refill) override;
    /// Gives one item to `carryingContainer` and then calls `OnComplete` (at once when empty).
    void GetItem(platform::Transform* carryingContainer, std::function<void()> OnComplete);
    bool IsEmptyCheck() const;
    void Refill();
    void Animate(bool on);
    void GenerateItems();
    void SpawnItems(Item::Type type, bool single);
    platform::GameObject* SpawnSingleItem(Item::Type type);
    LobbyMachineSaveData Save() const;
    void Load(const LobbyMachineSaveData& data);
    /// The machine keeps its record in its zone's save: the automatic machine as `lobbMachine`, a machine
    /// on a table of the purchase order in `lobbyMachines` at that table's position.
    bool IsSavedWithZone() const;
    bool IsAnimating() const { return animating; }

private:
    /// Puts an item of `type` in an empty `slot` (growing in `order` tenths of a second late); false when
    /// no item object could be had.
    bool FillSlot(platform::Transform& slot, Item::Type type, int order);
    Zone* SavingZone() const;
    /// The table's position in its zone's purchase order, or -1.
    int PurchaseOrderIndex() const;
    /// The zone's record of this machine; none when it has no place there (and `create` is false).
    RawSaveEntry* ZoneEntry(bool create) const;
    /// Reads the record the zone brought from the save, once (a bad entry is logged and ignored).
    void LoadFromZone();
    /// Writes the current stock into the zone's record so the next save carries it.
    void StoreInZone();
    void SetUpRefillPopup();

    bool animating = false;
    bool loadedFromZone = false;
    /// The pop-up this machine made on the HUD (not one of its own children), removed with it.
    bool ownsRefillPopup = false;
};
