#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/tween/tween_case.h"
#include "economy/i_purchase_object.h"
#include "level/zone_save.h"
#include "level/zone_settings.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "shop/item.h"
#include "tables/table_zone.h"

namespace platform {
class GameObject;
class Material;
class Transform;
}  // namespace platform

class CashierWorkerBehaviour;
class DispenserBuilding;
class MoneyStackBehaviour;
class StoreStallBehaviour;
class PhysicsDoorBehaviour;
class PurchaseAreaBehaviour;
class TableBehaviour;
class ZoneOpenAnimation;
class LevelPlayer;

/// Where the pad of a following zone stands and which zone it opens.
struct ZonePurchaseCase {
    platform::Transform* zonePurchaseTransform = nullptr;
    Zone* linkedZone = nullptr;
    /// Set once the pad has been unlocked.
    bool canBeUnlock = false;
};

/// One part of a level bought as a whole through a purchase pad. Once open it initialises its contents,
/// spawns its hired workers and serves as the meeting point of its actors; it decides when the pads of
/// the following zones appear and unlock, holds the zone-wide worker stats, and saves and restores the
/// state of everything in it through its ZoneSave.
class Zone : public platform::Component, public IPurchaseObject, public TableZone {
public:
    using WorkerUpgradeLevelSave = ::WorkerUpgradeLevelSave;

    /// Hash of the confetti effect played when a zone opens.
    static int PARTICLE_CONFETTI_HASH();

    // Identity and purchase (layout data).
    /// Equals the zone's index in the level's zone array.
    int id = 0;
    /// Behaves as open from the start.
    bool isPermanentOpened = false;
    Currency::Type currencyType = Currency::Type::Money;
    int price = 0;
    bool isOpenedOnRewarded = false;
    std::string objectName;
    std::vector<ZonePurchaseCase> zonePurchaseCases;
    /// The zone's floor tint, shared by its floor renderers; may be absent.
    std::shared_ptr<platform::Material> zoneMaterial;
    platform::Color closedColor = platform::Color::white();
    platform::Color openedColor = platform::Color::white();

    // Contents (layout data).
    /// The zone's purchasable objects in purchase order.
    std::vector<TableBehaviour*> tableBehave;
    /// Tables with an index up to this are unlocked; raised by one for every table bought.
    int unlockableTables = 0;
    /// Shown while the next kind of table is locked; may be absent.
    platform::GameObject* tableLockZone = nullptr;
    /// The zone's automatic lobby machine; may be absent.
    TableBehaviour* AutoMachine = nullptr;
    /// HR desks.
    std::vector<TableBehaviour*> secretaryBehaviours;
    /// The zone's dispensers in opening order (workers load at the opened run at the front).
    std::vector<DispenserBuilding*> dispensers;
    /// The zone's store racks in opening order (workers restock them).
    std::vector<StoreStallBehaviour*> storeStallBehaviours;
    /// Centre and half-extents (x, z) of the area where workers appear.
    platform::Transform* nurseIdlePoint = nullptr;
    platform::Vector2 nurseIdleZone{0.0f};
    NurseZoneSettings nurseZoneSettings;
    PhysicsDoorBehaviour* physicsDoorBehaviour = nullptr;
    /// The zone's own money pile; may be absent.
    MoneyStackBehaviour* moneyStackBehaviour = nullptr;
    std::vector<platform::Transform*> powerUpSpawnPoints;
    platform::Transform* vipCustPos = nullptr;
    platform::Transform* VisitorArrivingPosition = nullptr;

    // Run-time state.
    bool isOpened = false;
    bool isInitialised = false;
    bool isActivated = false;
    int placedCurrencyAmount = 0;
    PurchaseAreaBehaviour* zonePurchaseBehaviour = nullptr;
    ZoneOpenAnimation* zoneOpenAnimation = nullptr;
    std::vector<platform::GameObject*> tableCustomersList;
    int tableCustomersAmount = 0;
    std::vector<platform::GameObject*> activeNurseBehaviours;
    int activeNursesAmount = 0;
    int waitingCustomersAmount = 0;
    std::set<int> assignedCounters;
    int nurseStrength = 1;
    float nurseMovementSpeed = 0.0f;
    float nurseAngularSpeed = 0.0f;
    float nurseAcceleration = 0.0f;
    float nurseBlendTreeMultiplier = 1.0f;
    WorkerUpgradeLevelSave _NupgradeSave;

    void OnDestroy() override;

    // Life cycle and purchase.
    /// Sets the zone up at level start, after Load; zones are initialised in array order.
    void Initialise(LevelPlayer* player);
    /// Takes a zone pad from the level controller, places it and binds it to this zone.
    void CreatePurchaseZone(const platform::Vector3& position);
    /// Blocks the zone's pad, when it has one.
    void Lock();
    /// Unblocks the zone's pad, when it has one.
    void Unlock();
    /// Opens the zone with its animations, once.
    void ActivateWithAnimation();
    /// Restores the zone and its contents (before Initialise).
    void Load(const ZoneSave& zoneSave);
    /// The zone and its contents as saved now.
    ZoneSave Save() const;

    // Purchase-object answers.
    bool IsOpened() const override { return isOpened; }
    bool IsOpenedOnRewarded() const override { return isOpenedOnRewarded; }
    Currency::Type PriceCurrencyType() const override { return currencyType; }
    int PriceAmount() const override { return price; }
    std::string ObjectName() const override { return objectName; }
    int PlacedCurrencyAmount() const override { return placedCurrencyAmount; }
    /// Zones have no upgrade pad: logged, 0.
    int UpgradePriceAmount() const override;
    /// Zones have no upgrade pad: logged, 0.
    int UpgradePlacedCurrencyAmount() const override;
    platform::Transform& PurchaseTransform() override;
    /// Money paid into the zone's pad while it is closed.
    void PlaceCurrency(int amount) override;
    /// The pad is fully paid: the zone opens.
    void OnPurchaseCompleted() override;
    void OnPlayerEntered(PlayerBehavior* /*player*/) override {}
    void OnPlayerExited(PlayerBehavior* /*player*/) override {}
    /// Zones are never bought on a rewarded ad: logged, nothing.
    void FillRewardedAdSlider(float percentage) override;

    // Workers.
    /// One more worker hired: counted, spawned at once, with a short haptic pulse.
    void UnlockNurse();
    /// Spawns a worker for this zone at a random spot of its idle area.
    void SpawnNurse();
    /// A random spot of the workers' idle area.
    platform::Vector3 GetNurseSpawnPosition() const;
    /// The next hiring offer, or none when every offer is taken.
    const NurseSettings* GetNextNurseSettings() const;
    /// Every active worker takes the zone's current stats.
    void RecalculateNurses();
    /// Copies the four movement values of the worker speed upgrade at this zone's level.
    void RecalculateNurseSpeed();
    /// Takes the carrying limit of the worker strength upgrade at this zone's level.
    void RecalculateNurseStrength();
    int NurseStrength() const { return nurseStrength; }
    float NurseMovementSpeed() const { return nurseMovementSpeed; }
    float NurseAngularSpeed() const { return nurseAngularSpeed; }
    float NurseAcceleration() const { return nurseAcceleration; }
    float NurseBlendTreeMultiplier() const { return nurseBlendTreeMultiplier; }

    // Queries.
    /// Among the racks now asking for `orderType`, taken in random order, the first that needs items
    /// becomes `targetStoreStall`; false (and `targetStoreStall` untouched) when none does.
    bool CheckIfNeedItems(Item::Type orderType, StoreStallBehaviour*& targetStoreStall) const;
    /// The money piles of all open tables that have one, in table order.
    std::vector<MoneyStackBehaviour*> GetAllMoneyStacks() const;
    /// Open tables with trash on them, in table order.
    std::vector<TableBehaviour*> GetAllTrashTables() const;
    /// The money lying on the piles of all open tables.
    int CollectedMoney() const;

    // Registry of customers standing in a queue of the zone.
    /// Adds a customer once; a second add changes nothing.
    void AddTableCustomer(platform::GameObject& customer);
    /// Removes a customer; an absent one changes nothing.
    void RemoveTableCustomer(platform::GameObject& customer);
    int WaitingCustomersAmount() const { return waitingCustomersAmount; }
    void SetWaitingCustomersAmount(int value) { waitingCustomersAmount = value; }
    int TableCustomersAmount() const { return tableCustomersAmount; }
    void SetTableCustomersAmount(int value) { tableCustomersAmount = value; }
    int ActiveNursesAmount() const override { return activeNursesAmount; }
    void SetActiveNursesAmount(int value) { activeNursesAmount = value; }

    // What the zone's tables ask of it.
    Zone* AsZone() override { return this; }
    int ZoneID() const override { return id; }
    const std::vector<TableBehaviour*>& PurchaseOrder() const override { return tableBehave; }
    int& UnlockableTables() override { return unlockableTables; }
    platform::GameObject* TableLockZone() const override { return tableLockZone; }
    int PurchaseCasesCount() const override { return static_cast<int>(zonePurchaseCases.size()); }
    bool CanBeUnlock(int index) const override;
    /// Unlocks the pad of the zone that case `index` opens and says where it stands (none for a bad index).
    platform::Transform* UnlockPurchaseCase(int index) override;

    // Accessors.
    int ID() const { return id; }
    bool IsPermanentOpened() const { return isPermanentOpened; }
    bool IsInitialised() const { return isInitialised; }
    TableBehaviour* autoMachine() const { return AutoMachine; }
    const std::vector<TableBehaviour*>& SecrataryBehaviour() const { return secretaryBehaviours; }
    NurseZoneSettings& GetNurseZoneSettings() { return nurseZoneSettings; }
    const std::vector<platform::Transform*>& PowerUpSpawnPoints() const { return powerUpSpawnPoints; }
    platform::Transform* VipCustPos() const { return vipCustPos; }
    /// The stock records of the zone's lobby machines, kept up to date by the machines themselves and
    /// written by Save: the automatic machine's, and one per object of the purchase order (by position;
    /// empty for objects without a machine).
    RawSaveEntry& SavedLobbyMachine() { return savedLobbyMachine_; }
    std::vector<RawSaveEntry>& SavedLobbyMachines() { return savedLobbyMachines_; }
    /// Share of the zone's tables bought, in percent (0 for a zone without tables).
    float BoughtTablesPercentage() const;

private:
    void InitialiseSpawners();
    void InitialiseTables(bool applyNextTableRule);
    void InitialiseDesksAndMachine(bool skipDesksListedAsTables);
    void OpenDoorNextFrame();
    void TintFloor(float duration);
    void ListenToUpgrades();
    /// Shrinks the barrier children of the zone's look, then hides them and rebuilds the walkable mesh.
    void ShrinkBarriers();
    static bool TutorialFinished();

    /// The cash desks of the purchase order that have a cashier post, in that order.
    std::vector<CashierWorkerBehaviour*> Cashiers() const;
    /// Reads each dispenser's record of the save (a record that does not read is logged and skipped).
    void LoadDispensers(const std::vector<RawSaveEntry>& entries);

    std::vector<Velmora::TweenCasePtr> tweens_;
    RawSaveEntry savedLobbyMachine_;
    std::vector<RawSaveEntry> savedLobbyMachines_;
    platform::Subscription upgradeListener_;
};
