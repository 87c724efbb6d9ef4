#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tween/tween_case.h"
#include "customers/expressions_handler.h"
#include "customers/spawner_type.h"
#include "customers/visitor_state_machine_controller.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "shop/item.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class NavMeshAgent;
class Text;
class Transform;
class VirtualCamera;
}  // namespace platform

class ChairBehaviour;
class ClaimVIPBehaviour;
class CustomerActivityBehaviour;
class ICustomerIndicator;
class ICustomerRack;
class QueueManager;
class StallQueueManager;
class TableBehaviour;
class TableZone;
class VIPTargetIndicator;
class VisitorSpawner;
class Zone;
class ZoneVisitorLinks;
struct CashCounterLink;

/// One VIP look: its body animator and where it holds what it carries.
class VisitorDataHolder : public platform::Component {
public:
    platform::Animator* visitorAnimator = nullptr;
    platform::Transform* carryingContainer = nullptr;
    platform::Transform* oneHandContainer = nullptr;
};

/// One customer. A spawner takes it from a pool and calls Initialise; from then on its state machine
/// leads it through the rack queue, the cash queue (or the VIP spot) and out, where it switches itself
/// off and returns to its pool. Each Initialise starts a new life: everything timed that an earlier life
/// started is cancelled and nothing of it reaches the new one.
class VisitorBehaviour : public platform::Component {
public:
    /// Seconds after leaving a line before the customer pays and walks on.
    static constexpr float LEAVE_DELAY = 0.25f;
    /// A walk that has not got further than BLOCKED_MOVE from one place for BLOCKED_WALK_TIME seconds ends
    /// where it is when the target is within BLOCKED_WALK_REACH: the customer has come as close as the crowd
    /// lets it. A customer pressing against another rocks to and fro by about a tenth of a unit, so the
    /// place it keeps to is measured more coarsely than that.
    static constexpr float BLOCKED_WALK_TIME = 8.0f;
    static constexpr float BLOCKED_WALK_REACH = 5.0f;
    static constexpr float BLOCKED_MOVE = 0.5f;

    static int RUN_HASH();
    static int PICK_HASH();
    static int SIT_HASH();
    static int ACTIVITY_HASH();
    static int EATING_HASH();
    static int DRINKING_HASH();
    static int MOVEMENT_SPEED_HASH();

    // Scene values.
    platform::Animator* visitorAnimator = nullptr;
    platform::Transform* carryingContainer = nullptr;
    platform::Transform* oneHandContainer = nullptr;
    /// VIP looks.
    std::vector<VisitorDataHolder*> visitors;
    /// Ordinary looks.
    std::vector<platform::GameObject*> simpleVisitor;
    /// The bill label over a VIP; its parent is the label's frame. May be absent.
    platform::Text* amount = nullptr;

    // Run-time state.
    Zone* zone = nullptr;
    VisitorSpawner* animalSpawner = nullptr;
    StallQueueManager* stallQueue = nullptr;
    QueueManager* cashCounter = nullptr;
    CustomerActivityBehaviour* selectedRide = nullptr;
    TableBehaviour* targetTable = nullptr;
    /// The chair it walks to or sits on, held busy for it until it gets up.
    ChairBehaviour* seat = nullptr;
    /// Its cash slot is known, so it pays at the zone's takeawayCounter[cashCounterIndex].
    bool hasZoneTakeawayCounter = false;
    ICustomerRack* targetTakeawayCounter = nullptr;
    ICustomerIndicator* itemIndicatorBehaviour = nullptr;
    ICustomerIndicator* noSeatIndicatorBehaviour = nullptr;
    ClaimVIPBehaviour* claimVIPBehaviour = nullptr;
    VIPTargetIndicator* vipTargetIndicator = nullptr;
    Item::Type requiredOrder = Item::Type::None;
    int myStallIndex = 0;
    int cashCounterIndex = 0;
    int orderQuantity = 1;
    int quantityReceived = 0;
    bool isperformingActivity = false;
    bool isVIP = false;
    bool isVipClaimed = false;
    bool canPickItems = false;
    bool FirstInQueue = false;
    bool isWaitingForOrder = false;
    bool isPickingItem = false;
    bool posFound = false;
    platform::Vector3 queuePos{0.0f};
    platform::Vector3 spawnPosition{0.0f};
    /// The rotation taken when a walk ends.
    platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::VirtualCamera* tutorialVirtualCamera = nullptr;
    platform::VirtualCamera* mainVirtualCamera = nullptr;

    /// The next ordinary and VIP look, shared by every customer of the level.
    static int index;
    static int vipIndex;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDestroy() override;

    /// Starts a life: placed at `position`, sent to `queue` for what `type` names; state Arriving.
    void Initialise(VisitorSpawner* spawner, const platform::Vector3& position,
                    const platform::Quaternion& rot, Zone* zone, StallQueueManager* queue, SpawnerType type,
                    bool isActivity, bool isVIP);

    // Walking.
    /// Walks to `target` (straight-line arrival within the agent's stopping distance), then `callback`.
    void SetTargetPosition(const platform::Vector3& target, platform::SimpleCallback callback);
    /// Stops a walk without its callback.
    void StopMovement();
    /// Switches the agent on and the machine to `next` once the level's walkable mesh exists.
    void OnNavMeshUpdated(VisitorStateMachineController::State next);

    // The order at the rack.
    void RequestTakeawayOrder();
    void PickItem();
    void LeavingTakeaway();

    // The cash queue.
    void WaitingForEmptyLine();
    void PositionFound(const platform::Vector3& pos);
    void StandInTheQueue(bool ResetPos);

    // The VIP.
    void FinishedShoppingVIP();
    void OnReachedCounter();
    void StartReminder();
    /// The bill: Near(m × r × orderQuantity × 2).
    int VipBill() const;
    /// What a shopper pays at the counter: Near(m × r).
    int ShopperPayment() const;
    /// Near(m × r × quantity × (2 for a VIP bill)), halves going to the even neighbour.
    static int PaymentFor(float multiplier, int reward, int quantity = 1, bool vipBill = false);

    // Leaving.
    /// Leaves its line; walks out (`fromTable`) or first visits a lobby machine.
    virtual void Leaving(bool fromTable);
    /// Where a served customer goes on: to a free chair of an open table of the zone it is served in
    /// (its own unless given), which it then holds, or out.
    VisitorState AfterServed(const TableZone* servedIn = nullptr);
    /// Gives its chair back without having sat on it (a life cut short, a chair it cannot reach).
    void ReleaseSeat();
    /// Shrinks away, drops what it carries, reports to its spawner and goes back to its pool.
    virtual void DisableVisitor();
    virtual void OnClaim() {}

    // Poses.
    void EnableHands(float duration, bool oneHand);
    void DisableHands(float duration, bool oneHand);
    void EnableRideAnimation();
    void DIsableRideAnimation();
    void SetAnimatorBool(int hash, bool value);

    // Tables.
    void GetMyCurrentOrder(SpawnerType type);
    void GetMyActivity(SpawnerType type);
    /// The order of `type` in zone `zoneId` and the index of its rack; false for a type the zone does not
    /// sell. The level that is up says what its racks sell (SetOrderTables); a zone it says nothing about
    /// sells by the table of the first shop.
    static bool OrderFor(int zoneId, SpawnerType type, Item::Type& order, int& rackIndex);
    /// Customers of queue `type` ask for `order` at rack number `rack` of their zone.
    struct OrderRow {
        SpawnerType type = SpawnerType::None;
        Item::Type order = Item::Type::None;
        int rack = 0;
    };
    /// The order tables of the level being played, by zone id (each level's racks give their own mix).
    static void SetOrderTables(std::vector<std::vector<OrderRow>> tables);
    /// The built-in table of zone `zoneId` of the first shop (empty for other zones).
    static const std::vector<OrderRow>& FirstShopOrders(int zoneId);

    // Life bookkeeping used by the queues and states.
    /// Runs `callback` after `delay` seconds, only within this life.
    void DelayedCall(float delay, std::function<void()> callback);
    /// Runs `callback` on the next frame, only within this life.
    void NextFrameCall(std::function<void()> callback);
    /// Runs `callback` once the walkable mesh exists, only within this life.
    void WhenNavMeshReady(std::function<void()> callback);
    /// Keeps `tweenCase` so that the next life or the switch-off kills it.
    void TrackTween(const Velmora::TweenCasePtr& tweenCase);
    /// Counts lives; a callback bound to an earlier count does nothing.
    unsigned Life() const { return life; }

    // Reads.
    platform::NavMeshAgent* Agent() const { return agent; }
    ExpressionsHandler* ExpressionHandler() const { return expressionHandler; }
    VisitorStateMachineController* GetVisitorStateMachineController() const {
        return visitorStateMachineController.get();
    }
    Zone* GetZone() const { return zone; }
    ZoneVisitorLinks* Links() const;
    /// The counter it pays at, or none.
    const CashCounterLink* ZoneTakeawayCounter() const;
    StallQueueManager* StallQueue() const { return stallQueue; }
    QueueManager* CashCounter() const { return cashCounter; }
    CustomerActivityBehaviour* SelectedRide() const { return selectedRide; }
    TableBehaviour* TargetTable() const { return targetTable; }
    Item::Type RequiredOrder() const { return requiredOrder; }
    int OrderQuantity() const { return orderQuantity; }
    int QuantityReceived() const { return quantityReceived; }
    bool IsVIP() const { return isVIP; }
    bool IsWaitingForOrder() const { return isWaitingForOrder; }
    bool IsMoving() const { return isMoving; }
    bool IsHandEnabled() const { return isHandEnabled; }
    VisitorSpawner* Spawner() const { return animalSpawner; }

private:
    platform::Routine MovementRoutine();
    /// The agent has come to rest at the end of the reachable part of the path to the walk's target.
    bool RestsAtReachableEnd() const;
    void DropIndicator(ICustomerIndicator*& indicator);
    void EndLife();
    void SetLayerWeight(int layer, float weight);
    platform::Vector3 BubblePosition() const;

    platform::NavMeshAgent* agent = nullptr;
    ExpressionsHandler* expressionHandler = nullptr;
    std::unique_ptr<VisitorStateMachineController> visitorStateMachineController;
    // The machine of the previous life stays alive until the next frame: a ride's last state starts the
    // new life from inside its own update.
    std::unique_ptr<VisitorStateMachineController> retiredStateMachineController;

    platform::Vector3 movementTarget{0.0f};
    platform::SimpleCallback movementCallback;
    platform::RoutineHandle movementCoroutine;
    bool isMoving = false;
    bool isRecalculationRequired = false;

    bool isHandEnabled = false;
    Velmora::TweenCasePtr handTweenCase;
    int handLayerHash = -1;
    int OnehandLayerHash = -1;

    unsigned life = 0;
    std::shared_ptr<unsigned> lifeToken;
    std::vector<Velmora::TweenCasePtr> lifeTweens;
};
