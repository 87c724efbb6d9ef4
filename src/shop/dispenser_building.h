#pragma once

#include <utility>
#include <vector>

#include "core/save/record_fields.h"
#include "core/tween/tween_case.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "shop/interactable_zone_behaviour.h"
#include "shop/item.h"
#include "tables/table_behaviour.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class FloatingTextBaseBehaviour;
class IItemCarrying;
class ShopPlayer;
class ShopWorker;
class WaitingIndicatorBehaviour;

/// A machine or storage rack that produces one item type and lays the finished items out on its spawn
/// points: every 15 s it refills to one item per point. The player picks them up by standing in its
/// interaction zone; workers load there for their racks. Bought on a pad like any table; once bought it
/// produces forever. Its stock is not saved: a loaded dispenser starts empty and refills.
class DispenserBuilding : public TableBehaviour, public IInteractableZone {
public:
    /// Seconds before a cycle checks the stock.
    static constexpr float CYCLE_CHECK_DELAY = 2.0f;
    /// Seconds between two items of one refill.
    static constexpr float SPAWN_STEP = 0.02f;
    /// Seconds a cycle rests after its check.
    static constexpr float CYCLE_REST = 13.0f;
    /// Seconds before a worker retries while another worker is loading here.
    static constexpr float WORKER_RETRY_DELAY = 2.0f;
    /// Seconds between the end of the opening animation and the decoration showing.
    static constexpr float CUP_ANIMATION_DELAY = 0.5f;
    /// Effects hash of "Machine Upgrade".
    static int UPGRADE_PILLAR_HASH();

    /// The dispenser's record in its zone's save, one per dispenser in the zone's dispenser order.
    struct SaveData {
        /// Written for reference; not applied on load.
        Item::Type itemType = Item::Type::None;
        int placedCurrencyAmount = 0;
        bool isOpened = false;
        int upgradeLevel = 0;
        int upgradePlacedCurrencyAmount = 0;
        TOYSHOP_RECORD_FIELDS(itemType, placedCurrencyAmount, isOpened, upgradeLevel,
                              upgradePlacedCurrencyAmount)
    };

    // Values set on the object.
    Item::Type itemType = Item::Type::None;
    /// Its children are the spawn points, in order.
    platform::Transform* itemSpawnPosition = nullptr;
    /// The fill sign; the dispenser only hides it.
    WaitingIndicatorBehaviour* waitingIndicatorBehaviour = nullptr;
    InteractableZoneBehaviour* interactableZoneBehaviour = nullptr;
    /// The machine model and the lock sign shown while not unlocked; either may be absent.
    platform::GameObject* graphicsGameObject = nullptr;
    platform::GameObject* lockGameObject = nullptr;
    /// Decoration shown once opened; may be absent.
    platform::GameObject* cupAnimation = nullptr;
    /// Where an upgrade pad would go.
    platform::Transform* upgradeZoneTransform = nullptr;
    std::vector<int> upgradePrices;
    std::vector<int> upgradeCapacity;
    int maxUpgradeLevel = 4;

    // Run-time state.
    /// World positions of the spawn points, read at opening.
    std::vector<platform::Vector3> cupSpawnPositions;
    /// Finished items, bottom first; the last one is taken first.
    std::vector<platform::GameObject*> cupsAvailable;
    int upgradeLevel = 0;
    int upgradePlacedCurrencyAmount = 0;
    /// Capacity of the current level (computed; production fills the spawn points).
    int maxCups = 8;
    /// Spawn delay of the current level (computed; production keeps its own rhythm).
    float cupSpawnDelay = 2.0f;
    bool isPlayerEnteredZone = false;
    ShopPlayer* playerBehavior = nullptr;
    /// The worker loading here, or none.
    ShopWorker* workerPlacing = nullptr;
    /// The dispenser's own "MAX" sign, up while every spawn point holds an item; none when hidden.
    FloatingTextBaseBehaviour* maxText = nullptr;
    /// Earliest time the dispenser's next sign may appear.
    float maxTextLastTime = 0.0f;

    void Initialise(TableZone* zone, bool openingAnimation) override;
    void ActivateWithAnimation() override;
    void Unlock() override;
    void Lock() override;
    /// Paid money: towards the unlock price, or once opened towards the next upgrade.
    void PlaceCurrency(int amount) override;
    /// Not supported (dispensers are not opened by ads): logged, nothing changes.
    void FillRewardedAdSlider(float sliderPercent) override;
    void OnPurchaseCompleted() override;
    int UpgradePriceAmount() const override;
    int UpgradePlacedCurrencyAmount() const override { return upgradePlacedCurrencyAmount; }

    /// The player stands in the zone: hands over the next item, or shows "MAX" when the player is full.
    void OnZoneEnter(ShopPlayer* player) override;
    void OnZoneExit(ShopPlayer* player) override;
    /// Hands the last ready item to the player in the zone when it can take one (not during the
    /// tutorial's dispenser and self-service stages). The player's pick chain calls it again.
    void EnableDispenser();
    /// A worker loads here: one item per call while it has room, one worker at a time.
    void PickItem(IItemCarrying* carrier, ShopWorker* worker);
    /// The worker has gone elsewhere: it no longer holds the loading slot and its pending retry is
    /// dropped, so it is handed nothing later.
    void ReleaseWorker(ShopWorker* worker);
    /// Takes the last finished item off the dispenser (its "MAX" sign goes); none when empty.
    platform::GameObject* RemoveCup(int ignored = 0);
    /// Shows the dispenser's own "MAX" sign over it until an item is taken (at most once per second).
    void ShowMaxText();
    /// Takes the dispenser's "MAX" sign down, if it is up.
    void HideMaxText();
    /// Sets `isUnlocked` and shows the lock sign while locked.
    void SetUnlockState(bool state);
    /// Replaces any upgrade pad with a new one at upgradeZoneTransform (not part of the game's flow).
    void CreateUpgradeZone(bool animation);

    using TableBehaviour::Load;
    /// Restores opened, paid and upgrade progress (before Initialise).
    void Load(const SaveData& save);
    /// The record to save (the table record of the base is not used for dispensers).
    SaveData SaveRecord() const;

    Item::Type ItemType() const { return itemType; }
    const std::vector<platform::GameObject*>& CupsAvailable() const { return cupsAvailable; }
    int UpgradeLevel() const { return upgradeLevel; }
    /// The player stands in the zone.
    bool IsPlayerEnteredZone() const { return isPlayerEnteredZone; }
    /// Where the items are handed over from (the first spawn point).
    platform::Vector3 HandOverPosition() const;

    void OnDestroy() override;
    /// Production dies with the object's deactivation (the next Initialise starts it again); the sign goes.
    void OnDisable() override;

private:
    platform::Routine SpawnItems();
    platform::Routine RetryWorker(IItemCarrying* carrier, ShopWorker* worker);
    /// Stops the pending retry of `worker`, if any.
    void DropRetry(ShopWorker* worker);
    /// Lays one item on the next free spawn point; false when the item has no definition.
    bool SpawnItem();
    void CreateUnlockPad(bool withAnimation);
    void ApplyLevelValues();
    platform::Transform* FirstSpawnPoint() const;

    platform::RoutineHandle spawnItems;
    /// The pending 2 s retry of each worker waiting for the loading slot.
    std::vector<std::pair<ShopWorker*, platform::RoutineHandle>> workerRetries;
    Velmora::TweenCasePtr openCase;
    Velmora::TweenCasePtr cupAnimationCase;
};
