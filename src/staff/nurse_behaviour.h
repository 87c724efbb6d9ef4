#pragma once

#include <memory>
#include <vector>

#include "core/tween/tween_case.h"
#include "level/zone_worker.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "shop/shop_links.h"
#include "staff/nurse_state_machine_controller.h"

namespace platform {
class Animator;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace platform

class DispenserBuilding;
class ItemStorageCase;
class StoreStallBehaviour;
class Zone;

/// A hired worker: idles at its zone's idle area, picks a stocked dispenser whose item some rack of the
/// zone asks for, loads up there, carries the load to that rack and starts over. Spawned from its zone's
/// pool and bound by the zone; its speed and carrying limit are the zone's worker stats. Nothing of a
/// worker is saved: the zone keeps the hired count and spawns the workers again on load.
class NurseBehaviour : public platform::Component, public ShopWorker, public ZoneWorker {
public:
    /// Animator parameter ids of "Idle", "Run" and "Movement Multiplier".
    static int IDLE_HASH();
    static int RUN_HASH();
    static int MOVEMENT_MULTIPLIER_HASH();
    /// The next model variant a new worker shows, shared by all workers.
    static int helperIndex;
    /// Seconds a picking trip may take.
    static constexpr int MAX_TIME_IN_STATE = 5;
    /// Seconds of a taken item's flight into the hands, and the height of its arc.
    static constexpr float ITEM_FLIGHT_TIME = 0.2f;
    static constexpr float ITEM_FLIGHT_HEIGHT = 4.0f;
    /// Seconds of the carry pose fading out when the hands are emptied.
    static constexpr float HANDS_OFF_TIME = 0.2f;
    /// The worker counts as running above this agent speed.
    static constexpr float RUN_SPEED = 0.5f;

    // Values set on the template.
    /// Model variants; one of them is shown per worker.
    std::vector<platform::GameObject*> helpers;
    platform::Animator* visitorAnimator = nullptr;
    /// Where the carried stack hangs.
    platform::Transform* carryingContainer = nullptr;
    /// Shown while the worker waits at the idle area; may be absent.
    platform::GameObject* sleepingPS = nullptr;

    // Run-time state.
    /// Item capacity: 2 until the zone's worker strength is taken.
    int MAX_ITEMS_AMOUNT = 2;
    platform::NavMeshAgent* agent = nullptr;
    platform::CapsuleCollider* capsuleCollider = nullptr;
    bool isItemsCarrying = false;
    float carryingItemsHeight = 0.0f;
    int carryingItemsAmount = 0;
    /// Arrived items, bottom first.
    std::vector<std::shared_ptr<ItemStorageCase>> carryingItemsList;
    bool isHandEnabled = false;
    Velmora::TweenCasePtr handTweenCase;
    int handLayerHash = -1;
    platform::Vector3 movementTarget{0.0f};
    bool isMoving = false;
    platform::SimpleCallback movementCallback;
    bool isRecalculationRequired = false;
    std::unique_ptr<NurseStateMachineController> nurseStateMachineController;
    Zone* zone = nullptr;
    /// The rack the current load is meant for.
    StoreStallBehaviour* targetStoreStall = nullptr;
    /// The dispenser of the current trip.
    DispenserBuilding* targetDispenser = nullptr;
    /// Items were taken for a rack and not all delivered yet.
    bool hasFoodItems = false;
    /// The model variant this worker shows (-1 before creation).
    int helperShown = -1;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDisable() override;
    void OnDestroy() override;

    // What the zone calls.
    /// Binds the worker to `zone`: empty hands, carry pose off, a new state machine in Waiting, the agent
    /// on once the walkable mesh is built.
    void Initialise(Zone& zone) override;
    /// Takes the zone's movement values and carrying limit.
    void RecalculateStats(const Zone& zone) override;
    /// Agent acceleration, speed and angular speed and the animator's "Movement Multiplier" from the zone.
    void RecalculateMoveSpeed();
    /// The carrying limit becomes the zone's worker strength.
    void RecalculateStrength();

    // Walking.
    /// Walks to `target` and calls `callback` once on arrival, within the agent's stopping distance plus
    /// `stoppingOffset`.
    void SetTargetPosition(const platform::Vector3& target, platform::SimpleCallback callback,
                           float stoppingOffset);
    /// Clears `isMoving`; a walk under way still ends at its arrival.
    void StopMovement();

    // The carried stack (the carrier side of the dispensers and racks).
    platform::Transform& CarrierTransform() override;
    bool HasItem(Item::Type type) const override;
    /// Takes `itemObject` from the dispenser of the current trip; it flies into the hands and the worker
    /// asks the dispenser again on arrival. Refused (none) from any other dispenser or when full.
    std::shared_ptr<ItemStorageCase> AddItem(Item::Type type, DispenserBuilding* dispenser,
                                             platform::GameObject* itemObject) override;
    /// Hands the topmost item of `type` over; the object stays in the world for the taker.
    void RemoveItem(Item::Type type) override;
    bool HasFreeSpace() const override;
    /// Drops everything carried, toys still flying into the hands included (items go back to their
    /// pools); with `disableHands` the carry pose fades.
    void RemoveItems(bool disableHands);
    /// Type of the top item, None when the hands are empty.
    Item::Type GetItem() const;
    bool IsCarryingTrash() const override { return false; }
    std::vector<CarriedItem> CarriedItems() const override;
    /// Items are flying into the hands.
    bool HasItemsInFlight() const { return itemsInFlight > 0; }
    /// The toy of the load held or on its way into the hands (one trip loads one kind), None without one.
    Item::Type LoadType() const { return hasFoodItems ? loadType : Item::Type::None; }
    /// Some open rack of the worker's zone asks for the load it holds; it is then kept for the next trip.
    bool LoadIsWanted() const;
    /// A new picking trip begins: a toy of an earlier trip landing now asks no dispenser for more.
    void BeginPickingTrip() { ++pickingTrip; }

    // What the dispensers and racks call.
    void StopMoving() override { StopMovement(); }
    /// The dispenser is done with this worker: it goes delivering, if it is still loading.
    void SwitchToDelivering() override;
    /// The rack took everything.
    void ClearFoodItems() override { hasFoodItems = false; }

    /// The state now active (Disabled before Initialise).
    NurseState CurrentState() const;
    /// The worker's zone.
    Zone* GetZone() const { return zone; }

    /// Switches the agent on or off; on only once the walkable mesh is built.
    void SetAgentEnabled(bool enabled);
    /// Switches the agent on, releases it and sends it to `destination`.
    void SendAgentTo(const platform::Vector3& destination);
    /// Ends any walk at once, its arrival callback dropped.
    void CancelMovement();
    /// The walkable mesh has been built since the worker was bound.
    bool IsNavReady() const { return navReady; }

private:
    platform::Routine MovementRoutine();
    void EnableHands();
    void DisableHands(float duration);
    void StackEmptied(bool disableHands);
    void ApplyHelper();
    void TakeTemplateParts();

    platform::RoutineHandle movementRoutine;
    /// A movement routine is running (isMoving alone may be cleared by StopMovement).
    bool walking = false;
    float movementOffset = 0.0f;
    int itemsInFlight = 0;
    Item::Type loadType = Item::Type::None;
    bool navReady = false;
    /// Raised by every Initialise: callbacks of an earlier binding do nothing.
    unsigned lifeGeneration = 0;
    /// Raised whenever the hands are emptied at once: a toy flying in from before lands nowhere.
    unsigned stackGeneration = 0;
    /// Raised by every picking trip.
    unsigned pickingTrip = 0;
};
