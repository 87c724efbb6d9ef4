/*
 * Carries a shop customer through one life at a time: Initialise starts a life on a reusable
 * object and DisableVisitor ends it. In between, the state machine decides what comes next, while
 * the methods here do the work: walking, animator poses, taking items from a rack, standing at the
 * till, paying and leaving. Most steps finish in a delayed call or a walk callback that sets the
 * next state. Those callbacks are tied to lifeToken, which is replaced for each life, so nothing
 * scheduled in one life acts on the next.
 */
#include "customers/visitor_behaviour.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "core/tween/tween_object_guard.h"
#include "customers/claim_vip_behaviour.h"
#include "customers/customer_activity_behaviour.h"
#include "customers/customer_links.h"
#include "customers/queue_manager.h"
#include "customers/stall_queue_manager.h"
#include "customers/vip_target_indicator.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/camera/virtual_camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/animator.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/text.h"
#include "player/camera_controller.h"
#include "tables/chair_behaviour.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"

using platform::Vector3;
using Velmora::LevelSystem::NavMeshController;
using State = VisitorStateMachineController::State;

// Both counters are shared by all visitors and pick the next look in turn; Initialise wraps them
// against the size of its own look list before use.
int VisitorBehaviour::index = 0;
int VisitorBehaviour::vipIndex = 0;

namespace {
// Order rows by zone id, set as a whole by SetOrderTables. A zone id past the end falls back to
// the built-in rows of FirstShopOrders.
std::vector<std::vector<VisitorBehaviour::OrderRow>> orderTables;
}  // namespace

TOYSHOP_STATIC_RESET({
    VisitorBehaviour::index = 0;
    VisitorBehaviour::vipIndex = 0;
    orderTables.clear();
});

namespace {
// Worked out by the compiler: the speed one is asked for every frame of every customer.
constexpr int RUN_ID = platform::Animator::StringToHash("Run");
constexpr int PICK_ID = platform::Animator::StringToHash("Pick");
constexpr int SIT_ID = platform::Animator::StringToHash("Sit");
constexpr int ACTIVITY_ID = platform::Animator::StringToHash("Activity");
constexpr int EATING_ID = platform::Animator::StringToHash("Eating");
constexpr int DRINKING_ID = platform::Animator::StringToHash("Drinking");
constexpr int MOVEMENT_SPEED_ID = platform::Animator::StringToHash("Movement Speed");
}  // namespace

int VisitorBehaviour::RUN_HASH() {
    return RUN_ID;
}
int VisitorBehaviour::PICK_HASH() {
    return PICK_ID;
}
int VisitorBehaviour::SIT_HASH() {
    return SIT_ID;
}
int VisitorBehaviour::ACTIVITY_HASH() {
    return ACTIVITY_ID;
}
int VisitorBehaviour::EATING_HASH() {
    return EATING_ID;
}
int VisitorBehaviour::DRINKING_HASH() {
    return DRINKING_ID;
}
int VisitorBehaviour::MOVEMENT_SPEED_HASH() {
    return MOVEMENT_SPEED_ID;
}

void VisitorBehaviour::Awake() {
    agent = GetComponent<platform::NavMeshAgent>();
    expressionHandler = GetComponent<ExpressionsHandler>();
    // The agent stays off while the visitor stands; MovementRoutine turns it on for a walk and off
    // again at the end.
    if (agent) agent->SetEnabled(false);
}

// EndLife cancels what can be cancelled; dropping the token then silences callbacks still held
// elsewhere, such as those waiting for the nav mesh.
void VisitorBehaviour::OnDestroy() {
    EndLife();
    lifeToken.reset();
}

// Cancels whatever the current life has scheduled: tweens it owns, its walk and its delayed callbacks
// (which are bound to the life token).
void VisitorBehaviour::EndLife() {
    for (auto& tweenCase : lifeTweens)
        if (tweenCase) tweenCase->Kill();
    lifeTweens.clear();
    // The hand fade is kept apart from lifeTweens because EnableHands and DisableHands must be
    // able to replace it on its own.
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase.reset();
    StopMovement();
    ReleaseSeat();
}

// Picks the state that follows being served. The visitor's own chair is given up first, so it
// counts as free in the search. Tables are tried in purchase order and the first free chair wins;
// a VIP, a missing zone or a full house leads to Leaving.
VisitorState VisitorBehaviour::AfterServed(const TableZone* servedIn) {
    ReleaseSeat();
    const TableZone* where = servedIn ? servedIn : zone;
    if (isVIP || !where) return State::Leaving;
    for (TableBehaviour* table : where->PurchaseOrder())
        if (ChairBehaviour* chair = table ? table->FreeChair() : nullptr) {
            // The chair is reserved now, before the visitor walks to it, so that another customer
            // served meanwhile does not get the same one. ReleaseSeat undoes this, and EndLife
            // calls it, so a life cut short does not leave the chair taken.
            chair->isBusy = true;
            seat = chair;
            return State::SittingAtTable;
        }
    return State::Leaving;
}

void VisitorBehaviour::ReleaseSeat() {
    if (seat) seat->isBusy = false;
    seat = nullptr;
}

void VisitorBehaviour::TrackTween(const Velmora::TweenCasePtr& tweenCase) {
    if (!tweenCase) return;
    // Finished cases are dropped as new ones come in, so a long life keeps a short list.
    std::erase_if(lifeTweens, [](const Velmora::TweenCasePtr& c) { return !c || c->IsCompleted(); });
    lifeTweens.push_back(tweenCase);
}

// Runs the callback after the delay unless the life has ended. The lambda holds only a weak
// reference: once Initialise or DisableVisitor drops the shared token, expired() is true and the
// call does nothing, even if the tween itself still fires. New delayed work on a visitor should go
// through here or NextFrameCall rather than use a bare tween.
void VisitorBehaviour::DelayedCall(float delay, std::function<void()> callback) {
    std::weak_ptr<unsigned> token = lifeToken;
    TrackTween(std::static_pointer_cast<Velmora::TweenCase>(
        Velmora::Tween::DelayedCall(delay, [token, callback = std::move(callback)] {
            if (!token.expired()) callback();
        })));
}

void VisitorBehaviour::NextFrameCall(std::function<void()> callback) {
    std::weak_ptr<unsigned> token = lifeToken;
    TrackTween(std::static_pointer_cast<Velmora::TweenCase>(
        Velmora::Tween::NextFrame([token, callback = std::move(callback)] {
            if (!token.expired()) callback();
        })));
}

// Unlike the delayed calls, this subscription is not a tween and EndLife cannot kill it, so the
// token check alone keeps a late nav mesh signal from reaching a later life.
void VisitorBehaviour::WhenNavMeshReady(std::function<void()> callback) {
    std::weak_ptr<unsigned> token = lifeToken;
    NavMeshController::InvokeOrSubscribe([token, callback = std::move(callback)] {
        if (!token.expired()) callback();
    });
}

void VisitorBehaviour::Initialise(VisitorSpawner* spawner, const Vector3& position,
                                  const platform::Quaternion& rot, Zone* zone_, StallQueueManager* queue,
                                  SpawnerType type, bool isActivity, bool isVIP_) {
    // A new life: nothing scheduled by the previous one may reach this one.
    EndLife();
    ++life;
    // Callbacks test whether the old token is gone, not which number it holds, so replacing the
    // object is what cuts them off. This must come after EndLife and before anything below
    // schedules work.
    lifeToken = std::make_shared<unsigned>(life);

    zone = zone_;
    animalSpawner = spawner;
    stallQueue = queue;
    spawnPosition = position;
    isperformingActivity = isActivity;
    transform().SetPositionAndRotation(position, rot);
    transform().SetLocalRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});

    FirstInQueue = false;
    isWaitingForOrder = false;
    orderQuantity = 1;
    quantityReceived = 0;
    isVIP = isVIP_;
    isVipClaimed = false;
    canPickItems = false;
    isPickingItem = false;
    posFound = false;
    hasZoneTakeawayCounter = false;
    cashCounter = nullptr;
    selectedRide = nullptr;
    targetTable = nullptr;
    targetTakeawayCounter = nullptr;
    claimVIPBehaviour = nullptr;
    // The facing that MovementRoutine restores at the end of a walk. It is read after the local
    // rotation was reset, so it is that of the parent, not the `rot` passed in.
    rotation = transform().rotation();
    DropIndicator(itemIndicatorBehaviour);
    DropIndicator(noSeatIndicatorBehaviour);
    if (CameraController::Instance()) {
        mainVirtualCamera = CameraController::GetCamera(CameraType::Main).virtualCamera;
        tutorialVirtualCamera = CameraController::GetCamera(CameraType::Tutorial).virtualCamera;
    }
    DisableHands(0.0f, false);
    DisableHands(0.0f, true);
    // A ride visitor starts its shopping life with no emoji from the ride still up.
    if (expressionHandler) expressionHandler->HideAll();

    // A ride visitor only looks up its ride. A shopper gets an item and a rack, and its
    // spawnPosition moves to the zone's first spawner if there is one, whichever spawner created
    // it.
    if (isperformingActivity) {
        GetMyActivity(type);
    } else {
        ZoneVisitorLinks* links = Links();
        if (links && !links->visitorSpawners.empty() && links->visitorSpawners.front())
            spawnPosition = links->visitorSpawners.front()->transform().position();
        platform::Log::Info(std::to_string(zone ? zone->id : -1) + "  zone id");
        GetMyCurrentOrder(type);
        orderQuantity = 1;
    }

    // Look first, so the states find this life's animator when they are registered.
    if (isVIP) {
        // The zone id doubles as the index of the indicator panel. An id outside the list gives no
        // panel, and each later use checks for that.
        const int zoneId = zone ? zone->id : 0;
        vipTargetIndicator =
            zoneId >= 0 && zoneId < static_cast<int>(CustomerLinks::vipIndicatorPanels.size())
                ? CustomerLinks::vipIndicatorPanels[static_cast<std::size_t>(zoneId)]
                : nullptr;
        // The bill label stays hidden until OnReachedCounter fills it in and shows its parent.
        if (amount && amount->transform().parent())
            amount->transform().parent()->gameObject().SetActive(false);
        if (!visitors.empty()) {
            // Wrapping happens before use and the increment at the end: with two looks the index
            // runs 0, 1, and then 2 is turned back to 0. The indicator's picture below is chosen
            // from the same value, so it must be read before the increment.
            if (vipIndex >= static_cast<int>(visitors.size())) vipIndex = 0;
            for (VisitorDataHolder* look : visitors)
                if (look) look->gameObject().SetActive(false);
            if (VisitorDataHolder* look = visitors[static_cast<std::size_t>(vipIndex)]) {
                look->gameObject().SetActive(true);
                // Each VIP look can bring its own animator and item holders; a part it lacks keeps
                // the reference from before.
                if (look->visitorAnimator) visitorAnimator = look->visitorAnimator;
                if (look->carryingContainer) carryingContainer = look->carryingContainer;
                if (look->oneHandContainer) oneHandContainer = look->oneHandContainer;
            }
        }
        if (vipTargetIndicator) {
            vipTargetIndicator->point = &gameObject();
            if (vipIndex == 0)
                vipTargetIndicator->LadyVipIsComing();
            else
                vipTargetIndicator->GuyVipIsComing();
            vipTargetIndicator->gameObject().SetActive(true);
        }
        ++vipIndex;
    } else if (!simpleVisitor.empty()) {
        // Plain visitors take turns in the same way, but a look here is only shown or hidden and
        // the animator stays the same.
        if (index >= static_cast<int>(simpleVisitor.size())) index = 0;
        for (platform::GameObject* look : simpleVisitor)
            if (look) look->SetActive(false);
        if (platform::GameObject* look = simpleVisitor[static_cast<std::size_t>(index)])
            look->SetActive(true);
        ++index;
    }
    // Layer indices belong to one animator, so they are read again once the look, and with it
    // perhaps the animator, has been chosen.
    if (visitorAnimator) {
        handLayerHash = visitorAnimator->GetLayerIndex("Hands");
        OnehandLayerHash = visitorAnimator->GetLayerIndex("OneHand");
    }

    // The old machine is kept one more frame: this may run inside one of its states.
    retiredStateMachineController = std::move(visitorStateMachineController);
    visitorStateMachineController = std::make_unique<VisitorStateMachineController>();
    visitorStateMachineController->Initialise(this, State::Arriving);
}

ZoneVisitorLinks* VisitorBehaviour::Links() const {
    return ZoneVisitorLinks::Of(zone);
}

// Gives the till this visitor was assigned, or null until PositionFound has set
// hasZoneTakeawayCounter or while the index fits no counter. The pointer goes into the zone's own
// list, so use it at once and do not keep it.
const CashCounterLink* VisitorBehaviour::ZoneTakeawayCounter() const {
    ZoneVisitorLinks* links = Links();
    if (!hasZoneTakeawayCounter || !links || cashCounterIndex < 0 ||
        cashCounterIndex >= static_cast<int>(links->takeawayCounter.size()))
        return nullptr;
    return &links->takeawayCounter[static_cast<std::size_t>(cashCounterIndex)];
}

void VisitorBehaviour::Update() {
    // The top of the next update is the first point where the old machine can go: if Initialise
    // was called from one of its states, that call has returned by now.
    retiredStateMachineController.reset();
    if (visitorStateMachineController) visitorStateMachineController->UpdateActiveState();
    if (visitorAnimator) {
        // Speed as a share of the agent's top speed: moving at 2 with a speed of 4 gives 0.5.
        // Without an agent, or with a speed of 0, the value is 0 and nothing is divided.
        const float speed =
            agent && agent->speed > 0.0f ? glm::length(agent->velocity()) / agent->speed : 0.0f;
        visitorAnimator->SetFloat(MOVEMENT_SPEED_HASH(), speed);
        platform::Transform& node = visitorAnimator->transform();
        // A separate model node is put back to local height 0 every frame, so a pose cannot leave
        // it floating or sunk. When the animator sits on the visitor itself, its height is the
        // real position and must be left alone.
        if (&node != &transform()) {
            Vector3 local = node.localPosition();
            if (local.y != 0.0f) node.SetLocalPosition({local.x, 0.0f, local.z});
        }
    }
}

void VisitorBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (visitorStateMachineController) visitorStateMachineController->ContactEnter(other);
}

void VisitorBehaviour::OnTriggerExit(platform::Collider& other) {
    if (visitorStateMachineController) visitorStateMachineController->ContactExit(other);
}

// ---- Walking ----

void VisitorBehaviour::SetTargetPosition(const Vector3& target, platform::SimpleCallback callback) {
    // Called during a walk, this redirects the running routine instead of starting a second one.
    // The earlier callback is replaced and does not run, so callers must not count on it after
    // giving a new target.
    movementTarget = target;
    isRecalculationRequired = true;
    movementCallback = std::move(callback);
    if (!isMoving) movementCoroutine = StartRoutine(MovementRoutine());
}

// One routine serves the whole walk, checking once a frame. It ends when the visitor is within
// stopping distance, when the agent has come to rest at the nearest point it can reach, or when
// the visitor has been stuck for a while close to the target. All three run the callback, so
// arrival code cannot assume the exact target position.
platform::Routine VisitorBehaviour::MovementRoutine() {
    isMoving = true;
    if (agent) agent->SetEnabled(true);
    SetAnimatorBool(RUN_HASH(), true);
    // Until a destination has been accepted the agent has no path and stands still, which would
    // look like having arrived; this flag keeps RestsAtReachableEnd out of the test until then.
    bool issued = false;
    Vector3 lastPlace = transform().position();
    float stillFor = 0.0f;
    for (;;) {
        const float stop = agent ? agent->stoppingDistance : 0.0f;
        const Vector3 here = transform().position();
        // lastPlace moves only once the visitor has gone further than BLOCKED_MOVE from it, not
        // every frame. Slow but steady progress therefore still adds up and resets the timer,
        // while jostling on the spot does not.
        if (glm::distance(here, lastPlace) > BLOCKED_MOVE) {
            lastPlace = here;
            stillFor = 0.0f;
        } else {
            stillFor += platform::Time::deltaTime();
        }
        // Pressed against others standing in the way (a queue-mate on its slot, a crowd in an aisle),
        // a customer close to its target takes the place it has reached rather than push for good.
        const bool blockedNearTarget =
            stillFor >= BLOCKED_WALK_TIME && glm::distance(here, movementTarget) <= BLOCKED_WALK_REACH;
        if (glm::distance(here, movementTarget) <= stop || (issued && RestsAtReachableEnd()) ||
            blockedNearTarget) {
            // The callback may start the next walk; it must see this one as finished.
            platform::SimpleCallback callback = std::move(movementCallback);
            movementCallback = nullptr;
            isMoving = false;
            movementCoroutine = {};
            transform().SetRotation(rotation);
            // The agent and the run pose go off before the callback, because a walk started in
            // there turns both on again; afterwards it would stop the new walk.
            if (agent) agent->SetEnabled(false);
            SetAnimatorBool(RUN_HASH(), false);
            if (callback) callback();
            co_return;
        }
        // The target is sent again on each pass while the flag is up, so a target changed in
        // mid-walk takes effect without restarting the routine.
        if (agent && isRecalculationRequired && agent->enabled())
            issued = agent->SetDestination(movementTarget);
        co_await platform::NextFrame{};
    }
}

// A target off the walkable mesh (inside a carved obstacle, past a wall) is approached up to its nearest
// reachable point, where the agent stops for good: the straight distance to the target itself may never
// drop within the stopping distance, and without this the walk, and the customer with it, would never end.
bool VisitorBehaviour::RestsAtReachableEnd() const {
    // A path still being worked out, or one still being followed, means the agent has not come to
    // rest.
    if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh() || agent->pathPending() ||
        agent->hasPath())
        return false;
    // After a change of target the agent may still hold the old destination; resting there must
    // not count as arriving at the new one.
    if (glm::distance(agent->destination(), movementTarget) > 0.01f) return false;
    const Vector3 v = agent->velocity();
    // The speed is compared squared, so below 0.01 means slower than 0.1 units per second.
    return agent->remainingDistance() <= agent->stoppingDistance && glm::dot(v, v) < 0.01f;
}

// Breaks off a walk without arriving: the callback is dropped, so whatever was to follow the walk
// does not happen. Does nothing when the visitor is not walking.
void VisitorBehaviour::StopMovement() {
    if (!isMoving) return;
    isMoving = false;
    if (agent) agent->SetEnabled(false);
    StopRoutine(movementCoroutine);
    movementTarget = transform().position();
    movementCallback = nullptr;
    SetAnimatorBool(RUN_HASH(), false);
}

// Changes state only once the nav mesh is ready, and turns the agent on first so that the new
// state starts with a usable one. If the life ends while waiting, the change is dropped.
void VisitorBehaviour::OnNavMeshUpdated(State next) {
    WhenNavMeshReady([this, next] {
        if (agent) agent->SetEnabled(true);
        if (visitorStateMachineController) visitorStateMachineController->SetState(next);
    });
}

// ---- Poses ----

void VisitorBehaviour::SetAnimatorBool(int hash, bool value) {
    // Looks may have different animators, so a parameter the current one lacks is skipped.
    if (visitorAnimator && visitorAnimator->HasParameter(hash)) visitorAnimator->SetBool(hash, value);
}

void VisitorBehaviour::SetLayerWeight(int layer, float weight) {
    // Only indices above 0 get through: the first layer keeps its weight and a negative index is
    // ignored.
    if (visitorAnimator && layer > 0) visitorAnimator->SetLayerWeight(layer, weight);
}

// Raises one of the two hand layers. The flag turns true only when the fade is done, so a second
// call during a fade starts it over from 0, while a call after it does nothing. Both layers share
// the flag: with one raised, the other cannot be raised until DisableHands has run.
void VisitorBehaviour::EnableHands(float duration, bool oneHand) {
    if (isHandEnabled) return;
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase.reset();
    const int layer = oneHand ? OnehandLayerHash : handLayerHash;
    if (duration > 0.0f) {
        std::weak_ptr<unsigned> token = lifeToken;
        handTweenCase = std::static_pointer_cast<Velmora::TweenCase>(
            Velmora::Tween::DoFloat(0.0f, 1.0f, duration, [this, layer, token](float w) {
                if (!token.expired()) SetLayerWeight(layer, w);
            }));
        handTweenCase->OnComplete([this, token] {
            if (!token.expired()) isHandEnabled = true;
        });
    } else {
        SetLayerWeight(layer, 1.0f);
        isHandEnabled = true;
    }
}

// Works even when the hands are already down, which lets callers use it as a plain reset. There is
// a single fade for both layers, so a second timed call would cut off the first; to lower both at
// once, pass 0 as Initialise and DisableVisitor do.
void VisitorBehaviour::DisableHands(float duration, bool oneHand) {
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase.reset();
    const int layer = oneHand ? OnehandLayerHash : handLayerHash;
    if (duration > 0.0f) {
        std::weak_ptr<unsigned> token = lifeToken;
        handTweenCase = std::static_pointer_cast<Velmora::TweenCase>(
            Velmora::Tween::DoFloat(1.0f, 0.0f, duration, [this, layer, token](float w) {
                if (!token.expired()) SetLayerWeight(layer, w);
            }));
        handTweenCase->OnComplete([this, token] {
            if (!token.expired()) isHandEnabled = false;
        });
    } else {
        SetLayerWeight(layer, 0.0f);
        isHandEnabled = false;
    }
}

// The competing poses are cleared before Activity is set, so the animator does not see two of them
// on together.
void VisitorBehaviour::EnableRideAnimation() {
    SetAnimatorBool(EATING_HASH(), false);
    SetAnimatorBool(DRINKING_HASH(), false);
    SetAnimatorBool(SIT_HASH(), false);
    SetAnimatorBool(RUN_HASH(), false);
    SetAnimatorBool(ACTIVITY_HASH(), true);
}

// Ends in the run pose rather than at rest, ready for the walk away from the ride.
void VisitorBehaviour::DIsableRideAnimation() {
    SetAnimatorBool(EATING_HASH(), false);
    SetAnimatorBool(DRINKING_HASH(), false);
    SetAnimatorBool(SIT_HASH(), false);
    SetAnimatorBool(RUN_HASH(), true);
    SetAnimatorBool(ACTIVITY_HASH(), false);
}

// ---- Order and ride tables ----

const std::vector<VisitorBehaviour::OrderRow>& VisitorBehaviour::FirstShopOrders(int zoneId) {
    using T = Item::Type;
    using S = SpawnerType;
    // A row joins a queue type to the item sold there and the rack that holds it. The last number
    // is an index into the zone's storeStallBehaviours, not the row's place: Duck is listed first
    // but stands at rack 6. In both tables the numbers 0 to 11 each occur once.
    static const std::vector<OrderRow> ZONE0 = {
        {S::Duck, T::DuckToy, 6},       {S::Egg, T::EggToy, 1},         {S::Pikachu, T::PikachuToy, 2},
        {S::Octopus, T::OctopusToy, 0}, {S::Rocket, T::RocketToy, 3},   {S::Bear, T::BearToy, 5},
        {S::Fox, T::FoxToy, 4},         {S::Penguin, T::PenguinToy, 7}, {S::RubixCube, T::RubixCube, 11},
        {S::Pookie, T::PookieToy, 10},  {S::Carrot, T::CarrotToy, 9},   {S::Snowman, T::SnowMan, 8},
    };
    static const std::vector<OrderRow> ZONE1 = {
        {S::Car, T::CarToy, 0},       {S::Shark, T::SharkToy, 1},  {S::Astronaut, T::AstronautToy, 2},
        {S::Tweety, T::TweetyToy, 3}, {S::Plane, T::PlaneToy, 4},  {S::Star, T::StarToy, 5},
        {S::UFO, T::UFOToy, 6},       {S::Yoshi, T::YousiDoll, 7}, {S::Cubico, T::CubiCosToy, 8},
        {S::Globe, T::GlobToy, 10},   {S::Sun, T::SunToy, 11},     {S::Planet, T::PlanetToy, 9},
    };
    static const std::vector<OrderRow> NONE;
    return zoneId == 0 ? ZONE0 : zoneId == 1 ? ZONE1 : NONE;
}

void VisitorBehaviour::SetOrderTables(std::vector<std::vector<OrderRow>> tables) {
    orderTables = std::move(tables);
}

// Finds what a queue type sells in a zone. A table set for the zone replaces the built-in one
// entirely: with one table set, zone 0 uses it and zone 1 still uses the built-in rows, but a type
// absent from a set table is not looked up elsewhere. `order` and `rackIndex` are written only on
// a match.
bool VisitorBehaviour::OrderFor(int zoneId, SpawnerType type, Item::Type& order, int& rackIndex) {
    if (zoneId < 0) return false;
    const bool levelSays = static_cast<std::size_t>(zoneId) < orderTables.size();
    const std::vector<OrderRow>& rows =
        levelSays ? orderTables[static_cast<std::size_t>(zoneId)] : FirstShopOrders(zoneId);
    for (const OrderRow& row : rows) {
        if (row.type != type) continue;
        order = row.order;
        rackIndex = row.rack;
        return true;
    }
    return false;
}

void VisitorBehaviour::GetMyCurrentOrder(SpawnerType type) {
    const int zoneId = zone ? zone->id : -1;
    if (!OrderFor(zoneId, type, requiredOrder, myStallIndex))
        platform::Log::Warning("[Visitor]: zone " + std::to_string(zoneId) +
                               " sells nothing for queue type " + std::to_string(static_cast<int>(type)));
}

// Turns a ride type into an index in the zone's customerActivity list. Each zone accepts only its
// own types: HeliRide2 gives 1 in zone 1 but -1 in zone 0. Without a match selectedRide keeps the
// null that Initialise gave it.
void VisitorBehaviour::GetMyActivity(SpawnerType type) {
    ZoneVisitorLinks* links = Links();
    const int zoneId = zone ? zone->id : -1;
    int ride = -1;
    if (zoneId == 0)
        ride = type == SpawnerType::CarRide      ? 0
               : type == SpawnerType::HeliRide   ? 1
               : type == SpawnerType::RocketRide ? 2
                                                 : -1;
    if (zoneId == 1)
        ride = type == SpawnerType::CarRide2      ? 0
               : type == SpawnerType::HeliRide2   ? 1
               : type == SpawnerType::RocketRide2 ? 2
                                                  : -1;
    if (ride >= 0 && links && ride < static_cast<int>(links->customerActivity.size()))
        selectedRide = links->customerActivity[static_cast<std::size_t>(ride)];
}

// ---- The order at the rack ----

Vector3 VisitorBehaviour::BubblePosition() const {
    return transform().position() + Vector3{0.0f, isVIP ? 10.0f : 9.0f, -1.0f};
}

// Takes the pointer by reference so that the field itself is cleared and a second call does
// nothing. The bubble is detached before it is disabled, so it no longer moves or shrinks with the
// visitor.
void VisitorBehaviour::DropIndicator(ICustomerIndicator*& indicator) {
    if (!indicator) return;
    indicator->IndicatorObject().transform().SetParent(nullptr);
    indicator->Disable();
    indicator = nullptr;
}

// Puts up the order bubble and finds the rack for the order. An index that fits no rack leaves
// targetTakeawayCounter null; the visitor then waits, and PickItem returns at its first check.
void VisitorBehaviour::RequestTakeawayOrder() {
    DropIndicator(itemIndicatorBehaviour);
    if (CustomerLinks::spawnIndicator) {
        itemIndicatorBehaviour =
            CustomerLinks::spawnIndicator(BubblePosition(), requiredOrder, orderQuantity, false);
        if (itemIndicatorBehaviour) {
            platform::Transform& bubble = itemIndicatorBehaviour->IndicatorObject().transform();
            bubble.SetParent(&transform());
            bubble.SetLocalScale(Vector3{1.0f});
        }
    }
    ZoneVisitorLinks* links = Links();
    targetTakeawayCounter =
        links && myStallIndex >= 0 && myStallIndex < static_cast<int>(links->storeStallBehaviours.size())
            ? links->storeStallBehaviours[static_cast<std::size_t>(myStallIndex)]
            : nullptr;
    if (targetTakeawayCounter) targetTakeawayCounter->SetCurrentRequiredOrder(requiredOrder);
    isWaitingForOrder = true;
}

// Takes one item from the rack. The object is claimed at once, but the rack's count and the
// visitor's own count change 0.2 s later. isPickingItem bridges that gap and stays set until 0.1 s
// after the item has landed, so repeated calls cannot take more than one at a time.
void VisitorBehaviour::PickItem() {
    if (isPickingItem || !targetTakeawayCounter || quantityReceived >= orderQuantity) return;
    const Item* item = CustomerLinks::GetItem(requiredOrder);
    if (!item || !targetTakeawayCounter->HasRequiredOrder(requiredOrder)) return;
    platform::GameObject* itemObject = targetTakeawayCounter->GetItem(requiredOrder);
    if (!itemObject) return;
    isPickingItem = true;
    EnableHands(0.1f, false);
    ICustomerRack* rack = targetTakeawayCounter;
    const float height = item->modelHeight;
    platform::Transform* holder = carryingContainer ? carryingContainer : &transform();
    std::weak_ptr<unsigned> token = lifeToken;
    // The item object may be freed before the delay ends (a scene unload): look it up through its guard.
    Velmora::TweenTarget itemLink(*itemObject);
    DelayedCall(0.2f, [this, rack, height, holder, itemLink] {
        platform::GameObject* object = itemLink.object();
        if (object) {
            object->transform().SetParent(nullptr);
            // Each item already held raises the new one by its height: with two held and a height
            // of 0.5 it lands 1.0 above the holder. The landing below uses the same offset, so
            // flight and final place agree.
            const Vector3 offset = platform::vec3::up * static_cast<float>(holder->childCount()) * height;
            TrackTween(
                Velmora::DOBezierMove(object->transform(), holder->position() + offset, 4.0f, 0.0f, 0.5f)
                    ->SetEasing(Velmora::Ease::Type::SineIn)
                    ->OnComplete([this, holder, offset, itemLink] {
                        platform::GameObject* landed = itemLink.object();
                        // The item may also be freed in flight. Returning here leaves
                        // isPickingItem set until the next Initialise clears it.
                        if (!landed) return;
                        landed->transform().SetParent(holder, false);
                        landed->transform().SetLocalPosition(offset);
                        landed->transform().SetLocalRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
                        if (CustomerLinks::changeToBag) CustomerLinks::changeToBag(*landed);
                        DelayedCall(0.1f, [this] { isPickingItem = false; });
                    }));
        } else {
            isPickingItem = false;
        }
        // Counted even if the object has vanished, since the rack has already given it out; the
        // count is held at 0 or above.
        rack->ItemCount() -= 1;
        ++quantityReceived;
        if (stallQueue) stallQueue->PickNextItems(this);
        if (rack->ItemCount() < 0) rack->ItemCount() = 0;
        if (itemIndicatorBehaviour) {
            itemIndicatorBehaviour->ChangeQuantity(orderQuantity - quantityReceived);
            itemIndicatorBehaviour->IndicatorObject().SetActive(true);
        }
        // The last item starts the departure while it is still flying; LEAVE_DELAY passes before
        // the visitor walks off.
        if (quantityReceived >= orderQuantity) LeavingTakeaway();
    });
    (void)token;
}

// Drops the bubble at once but keeps isWaitingForOrder set through the delay, so until then the
// visitor still counts as waiting.
void VisitorBehaviour::LeavingTakeaway() {
    DropIndicator(itemIndicatorBehaviour);
    DelayedCall(LEAVE_DELAY, [this] {
        isWaitingForOrder = false;
        OnNavMeshUpdated(State::GoingToTable);
    });
}

// ---- The cash queue ----

void VisitorBehaviour::WaitingForEmptyLine() {
    // Any earlier bubble goes first, so calling this again does not stack a second one.
    DropIndicator(noSeatIndicatorBehaviour);
    if (!CustomerLinks::spawnIndicator) return;
    noSeatIndicatorBehaviour = CustomerLinks::spawnIndicator(BubblePosition(), Item::Type::None, 1, true);
    if (noSeatIndicatorBehaviour)
        noSeatIndicatorBehaviour->IndicatorObject().transform().SetParent(&transform());
}

// Accepts the first place offered and ignores later ones until Leaving or a new life clears
// posFound. It also unlocks ZoneTakeawayCounter, without which Leaving adds no money.
void VisitorBehaviour::PositionFound(const Vector3& pos) {
    if (posFound) return;
    posFound = true;
    queuePos = pos;
    hasZoneTakeawayCounter = true;
    DropIndicator(noSeatIndicatorBehaviour);
}

void VisitorBehaviour::StandInTheQueue(bool ResetPos) {
    // Pairs with the RemoveTableCustomer calls in Leaving and DisableVisitor, which take the
    // visitor off the zone's list again.
    if (zone) zone->AddTableCustomer(gameObject());
    if (ResetPos) TrackTween(Velmora::DOBezierMove(transform(), queuePos, 0.0f, 0.0f, 0.3f));
    TrackTween(Velmora::DORotate(transform(), Vector3{0.0f, 180.0f, 0.0f}, 0.5f));
    TutorialController::OnCustomerSeated(this, targetTable);
    if (visitorStateMachineController) visitorStateMachineController->SetState(State::Paying);
}

// ---- Amounts ----

int VisitorBehaviour::PaymentFor(float multiplier, int reward, int quantity, bool vipBill) {
    // Rounded once, at the very end: 1.25 × 5 × 2 items × 2 for a VIP is 25, whereas rounding 6.25
    // first would give 24.
    return platform::RoundToInt(multiplier * static_cast<float>(reward) * static_cast<float>(quantity) *
                                (vipBill ? 2.0f : 1.0f));
}

int VisitorBehaviour::ShopperPayment() const {
    const Item* item = CustomerLinks::GetItem(requiredOrder);
    // An order with no known item pays 0 rather than failing.
    return PaymentFor(LevelController::ProfitMultiplier(), item ? item->rewardAmount : 0);
}

int VisitorBehaviour::VipBill() const {
    const Item* item = CustomerLinks::GetItem(requiredOrder);
    return PaymentFor(LevelController::ProfitMultiplier(), item ? item->rewardAmount : 0, orderQuantity,
                      true);
}

// ---- The VIP ----

void VisitorBehaviour::FinishedShoppingVIP() {
    // The VIP keeps its place at the rack until the delay ends, then leaves the line and walks to
    // the zone's VIP spot. The stopping distance is set before the walk because MovementRoutine
    // tests against it.
    DelayedCall(LEAVE_DELAY, [this] {
        if (stallQueue) stallQueue->RemoveCustomerFromQueue(this);
        TutorialController::OnCustomerLeaving(this);
        isWaitingForOrder = false;
        SetAnimatorBool(EATING_HASH(), false);
        SetAnimatorBool(DRINKING_HASH(), false);
        SetAnimatorBool(SIT_HASH(), false);
        SetAnimatorBool(RUN_HASH(), true);
        if (agent) agent->stoppingDistance = 1.5f;
        platform::Transform* spot = zone ? zone->vipCustPos : nullptr;
        // Without a VIP spot the target is the visitor's own position: the walk ends on its first
        // check and OnReachedCounter still runs.
        SetTargetPosition(spot ? spot->position() : transform().position(), [this] { OnReachedCounter(); });
    });
}

void VisitorBehaviour::OnReachedCounter() {
    OnNavMeshUpdated(State::WaitingToPay);
    claimVIPBehaviour = CustomerLinks::claimVIPPanel;
    // Worked out once, so the claim panel and the label over the VIP show the same amount even if
    // the profit multiplier changes later.
    const int bill = VipBill();
    platform::Transform* spot = zone ? zone->vipCustPos : nullptr;
    const Vector3 anchor = (spot ? spot->position() : transform().position()) + Vector3{0.0f, 12.0f, 0.0f};
    if (claimVIPBehaviour) {
        claimVIPBehaviour->Initialise(bill, anchor, this, nullptr);
        // The panel is only prepared here, with its amount, anchor and owner, and kept hidden.
        claimVIPBehaviour->Hide();
    }
    if (amount) {
        amount->text = std::to_string(bill);
        if (amount->transform().parent()) amount->transform().parent()->gameObject().SetActive(true);
    }
    StartReminder();
}

void VisitorBehaviour::StartReminder() {
    // After 10 seconds the camera is pointed at the VIP unless Leaving has marked it as claimed by
    // then. The delay belongs to this life, so it cannot bring up the next visitor to use the
    // object.
    DelayedCall(10.0f, [this] {
        if (!isVipClaimed) TutorialController::FocusOnObject(tutorialVirtualCamera, &transform(), 2.0f);
    });
}

// ---- Leaving ----

void VisitorBehaviour::Leaving(bool fromTable) {
    // Leaving runs in two steps. The place in line is given up at once, so the others start to
    // move; the payment, the till's display and the next state follow after LEAVE_DELAY. Clearing
    // posFound does not clear hasZoneTakeawayCounter, so the till can still be found for the
    // payment.
    posFound = false;
    if (isVIP) {
        isVipClaimed = true;
        if (amount && amount->transform().parent())
            amount->transform().parent()->gameObject().SetActive(false);
        if (vipTargetIndicator) vipTargetIndicator->gameObject().SetActive(false);
        if (agent) agent->stoppingDistance = 3.0f;
    } else if (cashCounter) {
        cashCounter->RemoveCustomerFromQueue(this);
    }
    // Out of the line it no longer counts as a customer standing at the counter.
    if (zone) zone->RemoveTableCustomer(gameObject());
    DelayedCall(LEAVE_DELAY, [this, fromTable] {
        TutorialController::OnCustomerLeaving(this);
        isWaitingForOrder = false;
        ZoneVisitorLinks* links = Links();
        // The same till index serves billingCanvas and takeawayCounter, but each list is checked
        // against its own length.
        if (links && cashCounterIndex >= 0 &&
            cashCounterIndex < static_cast<int>(links->billingCanvas.size()) &&
            links->billingCanvas[static_cast<std::size_t>(cashCounterIndex)])
            links->billingCanvas[static_cast<std::size_t>(cashCounterIndex)]->SetActive(false);
        if (!isVIP) {
            if (const CashCounterLink* counter = ZoneTakeawayCounter()) {
                // Only a plain shopper pays here, and only with a till assigned; a VIP skips this
                // block.
                counter->OnMoneyAdded(ShopperPayment());
                // The serving lesson ends with a sale at the till, not with a toy taken off the rack.
                if (TutorialController::CurrentTutorialStage() != TutorialStage::Done)
                    TutorialController::OnOrderServed();
            }
        }
        // From the till the visitor goes on to a free chair or out, as AfterServed decides;
        // otherwise it heads for the lobby machine.
        OnNavMeshUpdated(fromTable ? AfterServed() : State::GoingToLobbyMachine);
    });
}

// Shrinks the visitor away and then clears it for reuse. The clean-up runs only when the tween
// completes, so a life ended earlier by Initialise or OnDestroy skips it.
void VisitorBehaviour::DisableVisitor() {
    TrackTween(Velmora::DOScale(transform(), 0.0f, 0.3f)
                   ->SetEasing(Velmora::Ease::Type::BackIn)
                   ->OnComplete([this, token = std::weak_ptr<unsigned>(lifeToken)] {
                       if (token.expired()) return;
                       transform().SetRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
                       for (platform::Transform* holder : {carryingContainer, oneHandContainer}) {
                           if (!holder) continue;
                           // The child list is copied because destroying a child may change the
                           // list being walked.
                           const std::vector<platform::Transform*> carried = holder->children();
                           for (platform::Transform* child : carried) platform::Destroy(child->gameObject());
                       }
                       DisableHands(0.0f, false);
                       DisableHands(0.0f, true);
                       isWaitingForOrder = false;
                       targetTable = nullptr;
                       // Anything still listing this customer forgets it: its next life starts in no line.
                       if (stallQueue) stallQueue->RemoveCustomerFromQueue(this);
                       if (cashCounter) cashCounter->RemoveCustomerFromQueue(this);
                       if (zone) zone->RemoveTableCustomer(gameObject());
                       DropIndicator(itemIndicatorBehaviour);
                       DropIndicator(noSeatIndicatorBehaviour);
                       VisitorSpawner* spawner = animalSpawner;
                       // Tweens, walk and seat are released and the token dropped before the
                       // spawner hears of it, so it gets back a visitor with nothing pending from
                       // the old life.
                       EndLife();
                       lifeToken.reset();
                       if (spawner) spawner->OnVisitorDisabled(this);
                       if (agent) agent->SetEnabled(false);
                       gameObject().SetActive(false);
                   }));
}
