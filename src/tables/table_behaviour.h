#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tween/tween_case.h"
#include "economy/i_purchase_object.h"
#include "economy/money_stack_owner.h"
#include "platform/component.h"
#include "platform/math.h"
#include "tables/chair_behaviour.h"
#include "tables/table_save_data.h"
#include "tables/table_type.h"

namespace platform {
class Collider;
class GameObject;
class Transform;
}  // namespace platform

class DataNode;
class MoneyStackBehaviour;
class PurchaseAreaBehaviour;
class TableMachine;
class TableZone;

/// The base of every purchasable service object standing in a zone: plain tables with chairs, lobby
/// machines, store racks, takeaway counters, dispensers, the HR desk and rides. It owns the price and the
/// pad that sells the object, the locked / unlocked / opened lifecycle with its opening animation, the
/// zone-wide chain that offers the next object of the zone's purchase order, the money pile the object
/// pays into, its saved record and, for plain tables, the chairs and the trash a table can hold.
/// Subclasses override the virtual operations.
class TableBehaviour : public platform::Component, public IPurchaseObject, public IMoneyStackOwner {
public:
    /// Seconds a table stays dirty before it is worth cleaning (kept for the trash features).
    static constexpr float TRASH_TIME = 10.0f;
    /// Trash pieces laid on a dirty table; only the first TRASH_PIECES_SHOWN show their model.
    static constexpr int TRASH_PIECES = 5;
    static constexpr int TRASH_PIECES_SHOWN = 2;
    /// Seconds of the model's grow-in when the object opens.
    static constexpr float OPEN_TIME = 0.4f;
    /// Canvas scale and border multiplier of table pads.
    static constexpr float PAD_CANVAS_SIZE = 0.06f;
    static constexpr float PAD_BORDER_MULTIPLIER = 4.5f;
    /// Bought share of a zone's tables (percent) above which the next zone's pad unlocks: zone 0, others.
    static constexpr float FIRST_ZONE_UNLOCK_PERCENTAGE = 35.0f;
    static constexpr float ZONE_UNLOCK_PERCENTAGE = 20.0f;
    /// The share of zone `zoneId`'s objects that must be passed before its next zone's pad unlocks.
    static constexpr float NextZoneUnlockPercentage(int zoneId) {
        return zoneId == 0 ? FIRST_ZONE_UNLOCK_PERCENTAGE : ZONE_UNLOCK_PERCENTAGE;
    }

    /// Effects hash of the "Table Confetti" particle.
    static int PARTICLE_CONFETTI_HASH();

    // Values set on the object (layout data).
    /// Identifier within its zone.
    int ID = 0;
    /// A lobby machine: not saved through this record, joins the unlock chain as a machine.
    bool isMachine = false;
    /// The machine this object hosts; an auto machine looks it up on its own object.
    TableMachine* lobbyMachine = nullptr;
    /// Open from the start, without purchase.
    bool isPermanentOpened = false;
    /// The pad offers opening by a rewarded ad.
    bool isOpenedOnRewarded = false;
    Currency::Type priceCurrencyType = Currency::Type::Money;
    int priceAmount = 0;
    /// Shown by the pad.
    std::string objectName;
    /// Offset of the pad from the object's position.
    platform::Vector3 purchaseZonePosition{0.0f};
    /// Degrees added to the object's own rotation for the pad.
    platform::Vector3 purchaseZoneRotation{0.0f};
    platform::Vector2 purchaseZoneSize{100.0f, 100.0f};
    /// Size of an upgrade pad (racks, dispensers); the purchase pad's size when left at zero.
    platform::Vector2 upgradeZoneSize{0.0f, 0.0f};
    /// The visible model, shown and grown on opening; may be absent.
    platform::GameObject* graphicsObject = nullptr;
    /// Where items and trash lying on the table are parented.
    platform::Transform* storageContainer = nullptr;
    /// One item node per chair, index-aligned with chairPositions.
    std::vector<platform::Transform*> itemContainers;
    /// The object's money pile; may be absent.
    MoneyStackBehaviour* moneyStackBehaviour = nullptr;
    /// One seat node per chair; the chair's model is the seat's parent.
    std::vector<platform::Transform*> chairPositions;
    TableType tableType = TableType::None;
    /// The zone's automatic machine, initialised by its own path.
    bool isAutoMachine = false;
    /// The hosted machine is neither looked up nor initialised.
    bool disableLobbyMachine = false;

    // Run-time state.
    platform::Vector3 graphicsObjectScale{1.0f};
    std::vector<ChairBehaviour> chairs;
    /// The owning zone.
    TableZone* zone = nullptr;
    bool isOpened = false;
    bool isUnlocked = false;
    bool isBusy = false;
    bool hasTrash = false;
    int placedCurrencyAmount = 0;
    int moneyStackAmount = 0;
    /// The pad selling the object while it is unsold.
    PurchaseAreaBehaviour* purchaseAreaBehaviour = nullptr;
    /// An upgrade pad, made by subclasses only.
    PurchaseAreaBehaviour* upgradeAreaBehaviour = nullptr;
    /// A cashier is hired here (counters); the base record always saves false.
    bool isCashierOpened = false;
    /// Raised each time this object opens.
    int tablesOpened = 0;

    // Virtual operations, in this order.
    /// Sets the object up for its zone at level start (after Load) or when the zone opens.
    virtual void Initialise(TableZone* zone, bool openingAnimation);
    /// Opens the object: confetti, the model grows in, then the zone's unlock chain runs.
    virtual void ActivateWithAnimation();
    /// The money pile, or none.
    virtual MoneyStackBehaviour* GetMoneyStack();
    /// Makes the object purchasable: its pad (the upgrade pad once opened) is unblocked.
    virtual void Unlock();
    /// Blocks the purchase pad.
    virtual void Lock();
    /// Customers and machines pay the object: the amount goes onto its pile.
    virtual void OnMoneyAdded(int amount);
    virtual void MarkAsBusy();
    /// Paid money; ignored once opened.
    void PlaceCurrency(int amount) override;
    /// Rewarded-ad progress for the pad; ignored once opened.
    void FillRewardedAdSlider(float sliderPercent) override;
    /// Fully paid: the object opens, its pad closes.
    void OnPurchaseCompleted() override;
    /// Restores the saved state (before Initialise).
    virtual void Load(const TableSaveData& data);
    /// A saved amount paid in, held to 0 and above (logged when outside).
    int LoadedPlacedAmount(int amount) const;
    /// A saved pile, held to 0 and above (logged when outside).
    int LoadedMoneyStack(int amount) const;
    /// The state to save.
    virtual TableSaveData Save();

    // Purchase-object answers.
    bool IsOpened() const override { return isOpened; }
    bool IsOpenedOnRewarded() const override { return isOpenedOnRewarded; }
    Currency::Type PriceCurrencyType() const override { return priceCurrencyType; }
    int PriceAmount() const override { return priceAmount; }
    std::string ObjectName() const override { return objectName; }
    int PlacedCurrencyAmount() const override { return placedCurrencyAmount; }
    /// Not supported by the base object (only objects with an upgrade pad answer): logged, 0.
    int UpgradePriceAmount() const override;
    /// Not supported by the base object: logged, 0.
    int UpgradePlacedCurrencyAmount() const override;
    platform::Transform& PurchaseTransform() override;
    void OnPlayerEntered(PlayerBehavior* /*player*/) override {}
    void OnPlayerExited(PlayerBehavior* /*player*/) override {}

    // Non-virtual operations.
    /// Counts an opening; subclasses call it when they open.
    void OnTableOpened() { ++tablesOpened; }
    /// Lays five trash pieces on the table and knocks its chairs over.
    void GenerateTrash();
    /// Sets every chair model back to its rotation at creation.
    void ResetChairs();
    /// A random point on the table top where trash lands.
    platform::Vector3 RandomPointInTableBounds() const;
    /// A plain table: a size class and chairs to sit on.
    bool IsPlainTable() const { return tableType != TableType::None && !chairs.empty(); }
    /// A chair a customer may take: the plain table is open and clean and the chair is free; none
    /// otherwise. The caller marks it busy.
    ChairBehaviour* FreeChair();
    /// A customer got up from `chair`; the last one to leave a table leaves its trash on it.
    void LeaveChair(ChairBehaviour& chair);
    /// Reads the values set on the object from a layout entry (every member optional); a wrong value
    /// throws DataError naming the file and the path. References to scene nodes are wired by the builder.
    void ReadSettings(const DataNode& node);

    bool HasTrash() const { return hasTrash; }
    void SetHasTrash(bool value);
    /// The amount lying on the pile, kept by the pile and saved with this record.
    int MoneyStackAmount() const override { return moneyStackAmount; }
    void SetMoneyStackAmount(int value) override { moneyStackAmount = value; }
    bool IsCashierOpened() const { return isCashierOpened; }
    void SetIsCashierOpened(bool value) { isCashierOpened = value; }
    TableZone* GetZone() const { return zone; }
    bool IsUnlocked() const { return isUnlocked; }
    bool IsBusy() const { return isBusy; }
    PurchaseAreaBehaviour* GetPurchaseAreaBehaviour() const { return purchaseAreaBehaviour; }
    PurchaseAreaBehaviour* GetUpgradeAreaBehaviour() const { return upgradeAreaBehaviour; }

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;

protected:
    /// Raises one of the events tables own: the kinds of table announce through it, as the events
    /// befriend the base class only.
    template <typename Event, typename... Args>
    static void Raise(Event& event, Args&&... args) {
        event.Invoke(std::forward<Args>(args)...);
    }

    /// Replaces the pad with a fresh one from the level's table-pad pool, placed in front of the object.
    void CreatePurchaseArea(bool withAnimation);
    /// Shows the object and its model at full size, counted as opened.
    void ShowOpened();
    /// After a purchase: the pad shrinks back into its pool, where it may sell another object next, and
    /// this object forgets it.
    void RetirePurchaseArea();
    /// After the opening animation: offers the next objects of the zone and may unlock the next zone.
    void RunUnlockChain();
    /// Unlocks the next zone's pad once the zone's share of opened objects passes its threshold. Every
    /// opened object of the zone asks, racks and desks included, so the pad does not wait for an object
    /// of the plain kind to open after the threshold is passed.
    void OfferNextZoneIfDue();
    /// Captures the model's scale and builds the chairs, once.
    void EnsureCreated();

private:
    void InitialiseAutoMachine();
    void RegisterUnlockedLobbyMachine();
    bool ZoneListsThis() const;

    bool created = false;
    Velmora::TweenCasePtr openTweenCase;
};
