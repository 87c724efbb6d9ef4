/*
 * Runs a shop worker's body: it walks to a point, carries a stack of items and shows its look and
 * carry pose, while a state machine decides what to do next. Initialise binds the worker to a zone
 * and must come before the states, stats and agent do anything. During a picking trip the
 * dispenser calls AddItem, the item flies into the hands, and its landing asks the dispenser for
 * another until SwitchToDelivering ends the loading. Flights and subscriptions finish later than
 * the call that started them, so they carry copies of the generation counters and compare them
 * before touching the worker.
 */
#include "staff/nurse_behaviour.h"

#include <utility>

#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "core/tween/tween_object_guard.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/item_storage_case.h"
#include "shop/dispenser_building.h"
#include "shop/item_controller.h"
#include "shop/store_stall_behaviour.h"
#include "staff/nurse_state_behaviour.h"

using platform::Vector3;
using Velmora::LevelSystem::NavMeshController;

int NurseBehaviour::helperIndex = 0;

TOYSHOP_STATIC_RESET({ NurseBehaviour::helperIndex = 0; });

// The name is hashed on the first call and the result kept for the rest of the run.
int NurseBehaviour::IDLE_HASH() {
    static const int hash = platform::Animator::StringToHash("Idle");
    return hash;
}

int NurseBehaviour::RUN_HASH() {
    static const int hash = platform::Animator::StringToHash("Run");
    return hash;
}

int NurseBehaviour::MOVEMENT_MULTIPLIER_HASH() {
    static const int hash = platform::Animator::StringToHash("Movement Multiplier");
    return hash;
}

// ---- Life cycle -------------------------------------------------------------------------------------

void NurseBehaviour::Awake() {
    agent = GetComponent<platform::NavMeshAgent>();
    capsuleCollider = GetComponent<platform::CapsuleCollider>();
    // The agent comes on once the zone has bound the worker and the walkable mesh exists.
    if (agent) agent->SetEnabled(false);
    TakeTemplateParts();
}

void NurseBehaviour::OnEnable() {
    TakeTemplateParts();
}

// A template may hand over its looks and animator after the component was added: whatever is missing
// is taken at the next chance, and the look is chosen once, when the looks are first there.
void NurseBehaviour::TakeTemplateParts() {
    if (!agent) agent = GetComponent<platform::NavMeshAgent>();
    if (!capsuleCollider) capsuleCollider = GetComponent<platform::CapsuleCollider>();
    // A negative index means the layer is not known yet, so it is looked up again at each call
    // once there is an animator. Until then the pose methods leave the layer weight alone.
    if (handLayerHash < 0 && visitorAnimator) handLayerHash = visitorAnimator->GetLayerIndex("Hands");
    ApplyHelper();
}

// Hands out the looks in turn. With three helpers and the shared index at 2, this worker shows
// number 2 and the index wraps to 0 for the next one. A worker that already has a look keeps it
// when enabled again and does not advance the index.
void NurseBehaviour::ApplyHelper() {
    if (helpers.empty() || helperShown >= 0) return;
    // Workers share the index but each has its own list, so it may lie past the end here: an index
    // of 3 left by a list of five becomes 0 for a list of two.
    if (helperIndex < 0 || helperIndex >= static_cast<int>(helpers.size())) helperIndex = 0;
    helperShown = helperIndex;
    for (std::size_t i = 0; i < helpers.size(); ++i)
        if (helpers[i]) helpers[i]->SetActive(static_cast<int>(i) == helperShown);
    if (++helperIndex >= static_cast<int>(helpers.size())) helperIndex = 0;
}

void NurseBehaviour::Initialise(Zone& owner) {
    TakeTemplateParts();
    zone = &owner;
    // No fade is asked for here because the next line cuts the carry pose at once.
    RemoveItems(false);
    DisableHands(0.0f);
    targetStoreStall = nullptr;
    targetDispenser = nullptr;
    // Until the callback below has run for this binding, SetAgentEnabled refuses to switch the
    // agent on.
    navReady = false;
    nurseStateMachineController = std::make_unique<NurseStateMachineController>();
    nurseStateMachineController->Initialise(this, NurseState::Waiting);
    Velmora::TweenTarget self(*this);
    // The callback may run after the worker has been bound again. If it was made under number 3
    // and a later Initialise raised the number to 4, it returns without marking the mesh ready for
    // the new binding.
    const unsigned generation = ++lifeGeneration;
    NavMeshController::InvokeOrSubscribe([this, self, generation] {
        if (!self.Exists() || generation != lifeGeneration) return;
        navReady = true;
        // The Waiting state keeps the agent off, so only a worker that has already left it needs
        // the agent now.
        if (CurrentState() != NurseState::Waiting) SetAgentEnabled(true);
    });
}

// Reads the bound zone, not the argument, so it does nothing before Initialise. Initialise does
// not take these values itself.
void NurseBehaviour::RecalculateStats(const Zone& /*owner*/) {
    RecalculateMoveSpeed();
    RecalculateStrength();
}

void NurseBehaviour::RecalculateMoveSpeed() {
    if (!zone) return;
    if (agent) {
        agent->acceleration = zone->NurseAcceleration();
        agent->speed = zone->NurseMovementSpeed();
        agent->angularSpeed = zone->NurseAngularSpeed();
    }
    if (visitorAnimator && visitorAnimator->HasParameter(MOVEMENT_MULTIPLIER_HASH()))
        visitorAnimator->SetFloat(MOVEMENT_MULTIPLIER_HASH(), zone->NurseBlendTreeMultiplier());
}

void NurseBehaviour::RecalculateStrength() {
    // Lowering the limit drops nothing. A worker holding 3 with a new limit of 2 just has no free
    // space until it has handed enough over.
    if (zone) MAX_ITEMS_AMOUNT = zone->NurseStrength();
}

NurseState NurseBehaviour::CurrentState() const {
    return nurseStateMachineController ? nurseStateMachineController->CurrentState() : NurseState::Disabled;
}

void NurseBehaviour::Update() {
    if (nurseStateMachineController) nurseStateMachineController->UpdateActiveState();
    if (visitorAnimator && visitorAnimator->HasParameter(RUN_HASH())) {
        // Taken from the agent's real speed, not from isMoving, so a worker held up on its way
        // stops running on the spot. The state is updated first and may have switched the agent on
        // or off this frame.
        const bool running = agent && agent->enabled() && glm::length(agent->velocity()) > RUN_SPEED;
        visitorAnimator->SetBool(RUN_HASH(), running);
    }
}

void NurseBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (nurseStateMachineController) nurseStateMachineController->ContactEnter(other);
}

void NurseBehaviour::OnTriggerExit(platform::Collider& other) {
    if (nurseStateMachineController) nurseStateMachineController->ContactExit(other);
}

void NurseBehaviour::OnDisable() {
    // A worker put back in its pool walks nowhere and holds nothing.
    movementRoutine = {};
    // Left true, this would make the next SetTargetPosition believe a routine is running: it would
    // only store the target, and nothing would drive the walk or call its callback.
    walking = false;
    isMoving = false;
    movementCallback = nullptr;
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase = nullptr;
}

void NurseBehaviour::OnDestroy() {
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase = nullptr;
}

void NurseBehaviour::SetAgentEnabled(bool enabled) {
    if (!agent) return;
    // A refused request is not remembered. The picking and delivering states ask again at every
    // update, so the agent comes on soon after the mesh is ready.
    if (enabled && !navReady) return;
    if (agent->enabled() != enabled) agent->SetEnabled(enabled);
}

// Works without the movement routine: there is no arrival callback, so the caller has to watch for
// the arrival itself. If the agent cannot be switched on, the destination is not kept.
void NurseBehaviour::SendAgentTo(const Vector3& destination) {
    SetAgentEnabled(true);
    if (!agent || !agent->enabled()) return;
    agent->isStopped = false;
    agent->SetDestination(destination);
}

// ---- Walking ----------------------------------------------------------------------------------------

void NurseBehaviour::SetTargetPosition(const Vector3& target, platform::SimpleCallback callback,
                                       float stoppingOffset) {
    movementTarget = target;
    movementCallback = std::move(callback);
    isRecalculationRequired = true;
    movementOffset = stoppingOffset;
    // The running routine reads target, offset and callback afresh each frame, so replacing them
    // redirects it and a second routine is not needed. The callback of the earlier target is
    // dropped uncalled. isMoving is set again because StopMovement may have cleared it.
    if (walking) {
        isMoving = true;
        return;
    }
    movementRoutine = StartRoutine(MovementRoutine());
}

platform::Routine NurseBehaviour::MovementRoutine() {
    walking = true;
    isMoving = true;
    SetAgentEnabled(true);
    for (;;) {
        // With a stopping distance of 0.5 and an offset of 0.3, the worker has arrived once it is
        // within 0.8 of the target, measured along the floor.
        const float stop = (agent ? agent->stoppingDistance : 0.0f) + movementOffset;
        Vector3 offset = movementTarget - transform().position();
        offset.y = 0.0f;  // targets on a counter or shelf stand above the floor the worker walks on
        if (glm::length(offset) <= stop) {
            // The callback may start the next walk; it must see this one as finished.
            platform::SimpleCallback callback = std::move(movementCallback);
            movementCallback = nullptr;
            // This and the handle are cleared before the callback runs. Otherwise a
            // SetTargetPosition inside it would hand its target to this routine, which is about to
            // end, or have its new handle wiped afterwards.
            walking = false;
            isMoving = false;
            movementRoutine = {};
            if (callback) callback();
            co_return;
        }
        // After StopMovement the agent gets no more orders from here, but the arrival check above
        // goes on. While the agent is off or not on the mesh, the routine waits and keeps the
        // target.
        if (isMoving && agent && agent->enabled() && agent->isOnNavMesh()) {
            // A path still being worked out does not count as lost; otherwise the request would be
            // started over every frame.
            const bool lost = !agent->hasPath() && !agent->pathPending();
            if (isRecalculationRequired || lost ||
                glm::distance(agent->destination(), movementTarget) > 0.01f) {
                agent->isStopped = false;
                agent->SetDestination(movementTarget);
                isRecalculationRequired = false;
            }
        }
        co_await platform::NextFrame{};
    }
}

void NurseBehaviour::StopMovement() {
    isMoving = false;
}

// Ends the routine, not the agent's own path: the agent keeps its last destination until a caller
// redirects it, resets it or switches it off.
void NurseBehaviour::CancelMovement() {
    StopRoutine(movementRoutine);
    movementRoutine = {};
    walking = false;
    isMoving = false;
    movementCallback = nullptr;
}

// ---- Carried stack ----------------------------------------------------------------------------------

platform::Transform& NurseBehaviour::CarrierTransform() {
    return carryingContainer ? *carryingContainer : transform();
}

// Looks only at items that have landed; those still in flight are not in the list.
bool NurseBehaviour::HasItem(Item::Type type) const {
    for (const auto& slot : carryingItemsList)
        if (slot->itemType == type) return true;
    return false;
}

bool NurseBehaviour::LoadIsWanted() const {
    // LoadType also checks hasFoodItems, because ClearFoodItems lowers that flag and leaves the
    // old loadType in place. Past this line loadType can be compared directly.
    if (!zone || LoadType() == Item::Type::None) return false;
    for (const StoreStallBehaviour* rack : zone->storeStallBehaviours)
        if (rack && rack->IsOpened() && rack->currentRequiredOrder == loadType && rack->NeedItems())
            return true;
    return false;
}

bool NurseBehaviour::HasFreeSpace() const {
    // Items in flight already take up room. With a limit of 2, one held and one flying give 1 + 1
    // < 2, which is false, so a third is refused.
    return carryingItemsAmount + itemsInFlight < MAX_ITEMS_AMOUNT;
}

Item::Type NurseBehaviour::GetItem() const {
    return carryingItemsList.empty() ? Item::Type::None : carryingItemsList.back()->itemType;
}

std::vector<CarriedItem> NurseBehaviour::CarriedItems() const {
    std::vector<CarriedItem> out;
    out.reserve(carryingItemsList.size());
    for (const auto& slot : carryingItemsList) out.push_back({slot->itemType, slot->itemObject});
    return out;
}

std::shared_ptr<ItemStorageCase> NurseBehaviour::AddItem(Item::Type type, DispenserBuilding* dispenser,
                                                         platform::GameObject* itemObject) {
    // A dispenser of an earlier trip (its 2 s retry) gets nothing: the worker has moved on.
    if (!itemObject || !dispenser || dispenser != targetDispenser ||
        CurrentState() != NurseState::PickingItem)
        return nullptr;
    if (!HasFreeSpace()) return nullptr;
    // The load counts from take-off, not from landing, so LoadType already names it while the
    // first item is in the air.
    hasFoodItems = true;
    loadType = type;
    EnableHands();
    Item* item = ItemController::GetItem(type);
    platform::GameObject* anchor = ItemStorageCase::TakeAnchor(CarrierTransform(), carryingItemsHeight);
    itemObject->transform().SetParent(nullptr, true);
    auto slot = std::make_shared<ItemStorageCase>(itemObject, type, item, anchor);
    slot->SetIndex(carryingItemsAmount);
    ++itemsInFlight;
    // The end point is fixed at take-off, while the worker may still move or turn. On landing the
    // item is parented to its anchor with a zero offset, which takes up the difference.
    const Vector3 target = anchor ? anchor->transform().position() : CarrierTransform().position();
    Velmora::TweenTarget self(*this);
    const unsigned generation = lifeGeneration;
    const unsigned stack = stackGeneration;
    // The first two numbers decide whether the item still belongs in these hands. The trip number
    // only decides whether its landing may ask for more: an item of an earlier trip still joins
    // the stack.
    const unsigned trip = pickingTrip;
    Velmora::DOBezierMove(itemObject->transform(), target, ITEM_FLIGHT_HEIGHT, 0.0f, ITEM_FLIGHT_TIME)
        ->SetEasing(Velmora::Ease::Type::SineIn)
        ->OnComplete([this, self, slot, dispenser, generation, stack, trip] {
            // The worker was sent back to its pool, bound anew or had its hands emptied on the way: the
            // item goes too. Landing after the emptying, it would sit in the hands meant for no rack, and
            // no rack would ever take it.
            if (!self.Exists() || generation != lifeGeneration || !gameObject().activeInHierarchy() ||
                stack != stackGeneration) {
                slot->Reset();
                return;
            }
            // Must stay below the check above. RemoveItems has already set the count to 0, so a
            // dropped item counted here would make it -1, and with a limit of 2 a worker holding
            // two would seem to have room.
            --itemsInFlight;
            if (slot->storageObject) {
                platform::Transform& node = slot->itemObject->transform();
                node.SetParent(&slot->storageObject->transform(), false);
                node.SetLocalPosition(Vector3(0.0f));
                node.SetLocalRotation(platform::quat::identity);
            }
            slot->MarkAsPicked();
            carryingItemsList.push_back(slot);
            ++carryingItemsAmount;
            // The next AddItem takes its anchor at this height: after two items of height 0.4 the
            // third goes at 0.8.
            carryingItemsHeight += slot->Height();
            isItemsCarrying = true;
            // Asked again on every arrival: the dispenser hands the next item over, or lets the worker go.
            // A toy of a trip given up asks nothing, even of the same dispenser drawn again for the next.
            if (CurrentState() == NurseState::PickingItem && targetDispenser == dispenser &&
                trip == pickingTrip)
                dispenser->PickItem(this, this);
        });
    return slot;
}

// Searches from the top down and removes one item per call; a type that is not held changes
// nothing.
void NurseBehaviour::RemoveItem(Item::Type type) {
    for (int i = static_cast<int>(carryingItemsList.size()) - 1; i >= 0; --i) {
        ItemStorageCase& slot = *carryingItemsList[static_cast<std::size_t>(i)];
        if (slot.itemType != type) continue;
        // Only the transform is reset, where RemoveItems calls Reset, because the object passes on
        // to the taker.
        slot.ResetTransform();
        carryingItemsList.erase(carryingItemsList.begin() + i);
        carryingItemsAmount = static_cast<int>(carryingItemsList.size());
        if (carryingItemsList.empty())
            StackEmptied(true);
        else
            carryingItemsHeight = ItemStorageCase::Restack(carryingItemsList);
        return;
    }
}

void NurseBehaviour::RemoveItems(bool disableHands) {
    for (auto it = carryingItemsList.rbegin(); it != carryingItemsList.rend(); ++it) (*it)->Reset();
    carryingItemsList.clear();
    // Toys on their way into the hands are dropped with the rest when they land.
    ++stackGeneration;
    itemsInFlight = 0;
    // What was meant for a rack is gone with the items.
    hasFoodItems = false;
    loadType = Item::Type::None;
    StackEmptied(disableHands);
}

// Leaves hasFoodItems and loadType alone. After a hand-over the rack lowers the flag through
// ClearFoodItems; RemoveItems clears both itself.
void NurseBehaviour::StackEmptied(bool disableHands) {
    carryingItemsAmount = 0;
    carryingItemsHeight = 0.0f;
    isItemsCarrying = false;
    if (disableHands) DisableHands(HANDS_OFF_TIME);
}

void NurseBehaviour::SwitchToDelivering() {
    // Also covers a worker without a state machine: CurrentState is then Disabled and the pointer
    // is not used.
    if (CurrentState() == NurseState::PickingItem)
        nurseStateMachineController->SetState(NurseState::DeliveringItem);
}

// ---- Carry pose -------------------------------------------------------------------------------------

void NurseBehaviour::EnableHands() {
    // A fade still running from the last emptying would pull the weight back down to 0 under the
    // new load.
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase = nullptr;
    if (visitorAnimator && handLayerHash >= 0) visitorAnimator->SetLayerWeight(handLayerHash, 1.0f);
    isHandEnabled = true;
}

void NurseBehaviour::DisableHands(float duration) {
    if (handTweenCase) handTweenCase->Kill();
    handTweenCase = nullptr;
    // Set before the early return, so the flag is right even for a model with no animator or no
    // hand layer.
    isHandEnabled = false;
    if (!visitorAnimator || handLayerHash < 0) return;
    if (duration <= 0.0f) {
        visitorAnimator->SetLayerWeight(handLayerHash, 0.0f);
        return;
    }
    Velmora::TweenTarget self(*this);
    platform::Animator* animator = visitorAnimator;
    const int layer = handLayerHash;
    handTweenCase = Velmora::Tween::DoFloat(1.0f, 0.0f, duration, [self, animator, layer](float weight) {
        if (self.Exists()) animator->SetLayerWeight(layer, weight);
    });
}
