#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/tween/tween_case.h"
#include "economy/purchase_player.h"
#include "economy/upgrade_type.h"
#include "platform/audio/audio_controller.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/routine.h"
#include "player/item_storage_case.h"
#include "shop/item_carrying.h"
#include "shop/shop_links.h"
#include "tables/table_player.h"

namespace platform {
class Animator;
class GameObject;
class NavMeshAgent;
class ParticleSystem;
class Transform;
}  // namespace platform

namespace Velmora::Upgrades {
class BaseUpgrade;
class MovementSpeedUpgrade;
class CharacterStrengthUpgrade;
}  // namespace Velmora::Upgrades

class DispenserBuilding;
class FloatingJoystick;
class IPurchaseObject;
class PlayerGraphics;
class TableBehaviour;
class UIGame;

/// The one character the user steers: camera-relative running from the floating joystick, speed and
/// carrying capacity from their upgrades, the board power-ups, the character model, the carried stack
/// of items or trash, and paying into purchase pads at a rising pace.
class PlayerBehavior : public platform::Component,
                       public IItemCarrying,
                       public ShopPlayer,
                       public PurchasePlayer,
                       public TablePlayer {
public:
    /// Speed of either board power-up.
    static constexpr float POWER_UP_SPEED = 30.0f;
    /// Squared raw stick length a touch must exceed to steer.
    static constexpr float STICK_THRESHOLD = 0.1f;
    /// Seconds between two paid ticks on a pad.
    static constexpr float PURCHASE_TICK = 0.025f;

    static int RUN_HASH();
    static int HOVERBOARD_HASH();
    static int SKATBOARD_HASH();
    static int MOVEMENT_MULTIPLIER_HASH();

    // Values set on the template.
    platform::NavMeshAgent* agent = nullptr;
    platform::Transform* rbRoot = nullptr;
    std::vector<platform::Prefab> playerGraphicsPrefabs;
    platform::ParticleSystem* moneyParticleSystem = nullptr;
    platform::ParticleSystem* moneyPickUpParticleSystem = nullptr;
    platform::ParticleSystem* stepParticleSystem = nullptr;
    platform::GameObject* hoverboard = nullptr;
    platform::GameObject* skateboard = nullptr;
    float rotationSpeed = 20.0f;
    float cameraOffsetResetSpeed = 5.0f;
    float cameraOffsetResetDelay = 1.0f;
    /// Item capacity, from the strength upgrade's stage (read at every check).
    int maxItemsAmount = 0;

    /// Sets the player up for a level (see the start-up order in the .cpp).
    void Initialise(bool isHoverBoardPermaUnlocked, int charIndex);

    /// The live player, or none.
    static PlayerBehavior* GetBehavior() { return playerBehavior; }
    static platform::Vector3 Position();
    static void SetPosition(const platform::Vector3& position);
    /// Index of the zone the player stands in (written by zone detectors).
    static int currentZoneID;
    /// The shared pool of stack anchors.
    static Velmora::Pool& StorageHolderPool() { return ItemStorageCase::StorageHolderPool(); }

    platform::Transform* CameraTarget() const { return cameraTarget; }
    PlayerGraphics* GetPlayerGraphics() const { return playerGraphics; }
    platform::Animator* SpeedPowerUpAnimator() const { return speedPowerUpAnimator; }
    bool IsHoverBoardPermaUnlocked() const { return isPowerUpsPermaUnlocked; }
    int CurrentCharIndex() const { return currentCharIndex; }
    float MaxSpeed() const { return maxSpeed; }
    float Speed() const { return speed; }
    float Acceleration() const { return acceleration; }
    bool IsRunning() const { return isRunning; }
    int MaxItemsAmount() const { return maxItemsAmount; }
    bool IsHandEnabled() const { return isHandEnabled; }
    IPurchaseObject* ActivePurchaseObject() const { return activePurchaseObject; }

    /// Places the player and warps the agent there.
    void LevelStart(const platform::Vector3& startPos);
    /// Warps to `destination` and takes its rotation.
    void Warp(platform::Transform& destination);
    /// Swaps the model to skin `index` and remembers it.
    void SetCharacter(int index);
    /// Replaces the model with a copy of `graphicsTemplate` (nothing when it is the current one).
    void SetGraphics(const platform::Prefab& graphicsTemplate);
    void SetGraphicsState(bool state);
    /// A board power-up: 0 hoverboard, 1 skateboard; other indexes only end the running one.
    void SpeedRewardedAdSuccess(int index);
    void SpeedPowerupEnded();
    void RecalculateSpeed();
    void RecalculateStrength();
    void PlayMoneyPickUpParticle();
    void LeftFootParticle();
    void RightFootParticle();
    /// Carry pose on / off; a duration above 0 fades the "Hands" layer.
    void EnableHands(float duration);
    void DisableHands(float duration);

    /// Shows "MAX" over the player, at most once per second.
    static void SpawnMaxText();
    /// The HUD's drop button: discards every carried item.
    static void DropItemsAndAnimals();

    // Purchase pads.
    void SetPurchaseObject(IPurchaseObject& target, bool canSkip) override;
    void ResetPurchaseObject(IPurchaseObject& target) override;
    PlayerBehavior* AsPlayerBehavior() override { return this; }

    // The carried stack.
    platform::Transform& CarrierTransform() override { return transform(); }
    bool HasItem(Item::Type type) const override;
    /// Not supported by the player (it takes items through PickItem): logged, none.
    std::shared_ptr<ItemStorageCase> AddItem(Item::Type type, DispenserBuilding* dispenser,
                                             platform::GameObject* itemObject) override;
    /// Consumes the topmost item of `type` (it returns to its pool).
    void RemoveItem(Item::Type type) override;
    bool HasFreeSpace() const override;
    /// Takes an item from a dispenser: it flies into the hands in 0.1 s; none while another flies.
    std::shared_ptr<ItemStorageCase> PickItem(Item::Type type, const platform::Vector3& itemPosition,
                                              DispenserBuilding* dispenser, platform::GameObject* itemObject);
    bool PickItem(Item::Type type, const platform::Vector3& itemPosition, DispenserBuilding* dispenser,
                  platform::GameObject& itemObject) override;
    platform::GameObject* PlaceItem(const platform::Vector3& placePos,
                                    platform::Transform* placeTransform) override;
    /// Hands the topmost item of `type` over; the object stays in the world for the taker.
    void RemoveOrder(Item::Type type) override;
    /// Discards every carried item; the carry pose goes off when asked.
    void RemoveItems(bool disableHands);
    /// Picks every trash piece off `table`, one after another; `onPicked` runs when the table is clean.
    void PickTrash(TableBehaviour& table, platform::SimpleCallback onPicked) override;
    /// One piece of trash off `table`, with the sound of the chain.
    void PickTrash(TableBehaviour* table, platform::AudioCase sound,
                   platform::SimpleCallback onPicked = nullptr);
    void DropTrash(platform::Transform& container) override;
    /// One piece of trash into the bin's `container`, with the sound of the chain.
    void DropTrash(platform::Transform* container, platform::AudioCase sound);
    void ShowMaxText() override { SpawnMaxText(); }
    platform::Transform& PlayerTransform() override { return transform(); }
    bool IsCarryingTrash() const override { return isCarryingTrash; }
    bool IsPickingItem() const override { return isPickingItem; }
    bool IsDropingTrash() const { return isDropingTrash; }
    std::vector<CarriedItem> CarriedItems() const override;
    const std::vector<std::shared_ptr<ItemStorageCase>>& CarryingItemsList() const {
        return carryingItemsList;
    }
    int CarryingItemsAmount() const { return carryingItemsAmount; }
    float CarryingItemsHeight() const { return carryingItemsHeight; }
    bool IsItemsCarrying() const { return isItemsCarrying; }
    /// Where carried items hang: the model's storage node, else the player itself.
    platform::Transform& StorageTransform();

    /// Runs when an item from `dispenser` arrived and there is room for another while the player
    /// stays in its zone (the dispenser hands over the next one). Set by the dispensers.
    static std::function<void(DispenserBuilding*)> continueDispenser;

    void Update() override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    /// Takes the topmost carried item of `type` off the stack; `releaseItem` returns its object to the pool.
    void TakeTopmostOfType(Item::Type type, bool releaseItem);
    platform::Routine PurchaseRoutine(IPurchaseObject* target, bool canSkip);
    platform::Routine PurchaseUpgradeRoutine(IPurchaseObject* target);
    /// One paid tick; false when the wallet is empty.
    bool PayOnce(IPurchaseObject& target, int price, int placed, int& step, bool canSkip);
    void CompleteTarget(IPurchaseObject& target);
    void StopPurchaseRoutines();
    void SetPurchaseParticle(bool active);
    void OnUpgrade(Velmora::Upgrades::UpgradeType type, Velmora::Upgrades::BaseUpgrade* upgrade);
    void StackEmptied(bool disableHands);
    void FootParticle(platform::Transform* foot);
    void MoveBy(const platform::Vector3& offset);

    static PlayerBehavior* playerBehavior;
    static float maxTextLastTime;

    int currentCharIndex = 0;
    PlayerGraphics* playerGraphics = nullptr;
    platform::Prefab playerPrefabGraphics;
    platform::Animator* playerAnimator = nullptr;
    platform::Animator* speedPowerUpAnimator = nullptr;
    FloatingJoystick* joystick = nullptr;
    UIGame* mainUI = nullptr;
    bool isRunning = false;
    float speed = 0.0f;
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    bool isCycle = false;
    bool isSkateboard = false;
    bool isPowerUpsPermaUnlocked = false;
    bool isHandEnabled = false;
    Velmora::TweenCasePtr handTweenCase;
    int handLayerHash = -1;
    IPurchaseObject* activePurchaseObject = nullptr;
    platform::RoutineHandle purchaseCoroutine;
    platform::RoutineHandle purchaseUpgradeCoroutine;
    bool isPurchaseParticleActive = false;
    float moneyPlaceSoundTime = 0.0f;
    platform::Transform* leftFootTransform = nullptr;
    platform::Transform* rightFootTransform = nullptr;
    Velmora::Upgrades::MovementSpeedUpgrade* movementSpeedUpgrade = nullptr;
    Velmora::Upgrades::CharacterStrengthUpgrade* characterStrengthUpgrade = nullptr;
    platform::Transform* cameraTarget = nullptr;
    platform::Vector3 cameraCurrentOffset{0.0f};
    float cameraResetTime = 0.0f;
    platform::Subscription upgradeListener;

    std::vector<std::shared_ptr<ItemStorageCase>> carryingItemsList;
    int carryingItemsAmount = 0;
    float carryingItemsHeight = 0.0f;
    bool isItemsCarrying = false;
    bool isCarryingTrash = false;
    bool isPickingItem = false;
    bool isDropingTrash = false;
};
