#include "staff/nurse_state_behaviour.h"

#include <memory>

#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/render/animator.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "staff/nurse_behaviour.h"

using platform::Vector3;

namespace {
float Now() {
    return platform::Time::time();
}

/// The agent stands where it was sent: on the mesh, no path being worked out, at its stopping distance
/// within `reach` of its destination, and no longer under way.
bool RestsNear(const platform::NavMeshAgent& agent, const Vector3& position, float reach,
               float squaredSpeed) {
    if (!agent.isActiveAndEnabled() || !agent.isOnNavMesh() || agent.pathPending()) return false;
    if (agent.remainingDistance() > agent.stoppingDistance) return false;
    if (glm::distance(position, agent.destination()) > reach) return false;
    const Vector3 v = agent.velocity();
    return !agent.hasPath() || glm::dot(v, v) <= squaredSpeed;
}
/// The model's "Idle" pose, where its controller has one.
void SetIdle(NurseBehaviour& nurse, bool idle) {
    if (nurse.visitorAnimator && nurse.visitorAnimator->HasParameter(NurseBehaviour::IDLE_HASH()))
        nurse.visitorAnimator->SetBool(NurseBehaviour::IDLE_HASH(), idle);
}
}  // namespace

void NurseStateMachineController::RegisterStates() {
    RegisterState(std::make_unique<WaitingStateBehaviour>(*this), State::Waiting);
    RegisterState(std::make_unique<ReturnToWaitingStateBehaviour>(*this), State::ReturnToWaiting);
    RegisterState(std::make_unique<PickItemStateBehaviour>(*this), State::PickingItem);
    RegisterState(std::make_unique<DeliverItemStateBehaviour>(*this), State::DeliveringItem);
}

// ---- Waiting ----------------------------------------------------------------------------------------

void WaitingStateBehaviour::OnStateRegistered() {
    sleepingPs = Nurse().sleepingPS;
}

void WaitingStateBehaviour::OnStateActivated() {
    NurseBehaviour& nurse = Nurse();
    if (sleepingPs) sleepingPs->SetActive(true);
    SetIdle(nurse, true);
    nurse.CancelMovement();
    nurse.SetAgentEnabled(false);
    nurse.RemoveItems(true);
    actionTime = Now() + platform::Random::Range(MIN_DELAY_BEFORE_ACTION, MAX_DELAY_BEFORE_ACTION);
}

void WaitingStateBehaviour::OnStateUpdate() {
    if (Now() > actionTime) SetState(NurseState::PickingItem);
}

void WaitingStateBehaviour::OnContactEnter(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (rotationTweenCase) rotationTweenCase->Kill();
    platform::Transform& node = Nurse().transform();
    Vector3 look = other.transform().position();
    look.y = node.position().y;
    rotationTweenCase = Velmora::DOLookAt(node, look, LOOK_TIME);
}

void WaitingStateBehaviour::OnStateDisabled() {
    if (sleepingPs) sleepingPs->SetActive(false);
    SetIdle(Nurse(), false);
    if (rotationTweenCase) rotationTweenCase->Kill();
    rotationTweenCase = nullptr;
}

// ---- Returning to the idle area ---------------------------------------------------------------------

void ReturnToWaitingStateBehaviour::OnStateRegistered() {
    agent = Nurse().agent;
}

void ReturnToWaitingStateBehaviour::OnStateActivated() {
    NurseBehaviour& nurse = Nurse();
    nurse.CancelMovement();
    // A toy still flying into the hands is part of the load. A load no rack asks for would keep the
    // worker standing with it while customers wait elsewhere: it goes back to the idle area and drops it.
    const bool holdsLoad = nurse.hasFoodItems &&
                           (nurse.carryingItemsAmount > 0 || nurse.HasItemsInFlight()) &&
                           nurse.LoadIsWanted();
    walkingToIdle = !holdsLoad && nurse.GetZone() != nullptr;
    if (walkingToIdle) nurse.SendAgentTo(nurse.GetZone()->GetNurseSpawnPosition());
    actionTime = Now() + platform::Random::Range(MIN_DELAY_BEFORE_ACTION, MAX_DELAY_BEFORE_ACTION);
}

void ReturnToWaitingStateBehaviour::OnStateUpdate() {
    if (Now() > actionTime) {
        SetState(NurseState::PickingItem);
        // The new trip has begun; the idle area no longer matters to this step.
        if (!IsActive()) return;
    }
    // Keeping its load the worker stands where it gave its trip up, with that trip's destination: taken
    // for the idle area, it would wait there and drop the load.
    if (!walkingToIdle) return;
    NurseBehaviour& nurse = Nurse();
    if (agent && RestsNear(*agent, nurse.transform().position(), ARRIVAL_DISTANCE, 2.0f))
        SetState(NurseState::Waiting);
}

// ---- Picking items at a dispenser -------------------------------------------------------------------

void PickItemStateBehaviour::OnStateRegistered() {
    agent = Nurse().agent;
    animator = Nurse().visitorAnimator;
}

void PickItemStateBehaviour::OnStateActivated() {
    NurseBehaviour& nurse = Nurse();
    ++visit;
    nurse.BeginPickingTrip();
    nurse.targetStoreStall = nullptr;
    nurse.targetDispenser = nullptr;
    dispenserBuilding = nullptr;
    targetTable = nullptr;
    randInt = 0;
    stateCurrentTime = Now();
    stateEndTime = stateCurrentTime + static_cast<float>(NurseBehaviour::MAX_TIME_IN_STATE);
    ChooseDispenser();
}

void PickItemStateBehaviour::ChooseDispenser() {
    NurseBehaviour& nurse = Nurse();
    Zone* zone = nurse.GetZone();
    if (!zone) {
        SetState(NurseState::ReturnToWaiting);
        return;
    }
    const std::vector<DispenserBuilding*>& dispensers = zone->dispensers;
    // Dispensers open in list order: the first closed one ends the open run.
    int opened = 0;
    while (opened < static_cast<int>(dispensers.size()) && dispensers[static_cast<std::size_t>(opened)] &&
           dispensers[static_cast<std::size_t>(opened)]->IsOpened())
        ++opened;
    // A kept load goes to a rack that sells it, by way of its own dispenser; one nobody asks for any
    // more is taken back to the idle area.
    if (nurse.hasFoodItems) {
        DispenserBuilding* own = nullptr;
        for (int i = 0; i < opened && !own; ++i)
            if (dispensers[static_cast<std::size_t>(i)]->ItemType() == nurse.LoadType())
                own = dispensers[static_cast<std::size_t>(i)];
        const Vector3 target = own ? own->HandOverPosition() : Vector3(0.0f);
        if (!own || target == Vector3(0.0f) ||
            !zone->CheckIfNeedItems(own->ItemType(), nurse.targetStoreStall)) {
            SetState(NurseState::ReturnToWaiting);
            return;
        }
        WalkTo(*own, target);
        return;
    }
    for (;;) {
        const int index = platform::Random::Range(0, opened);
        DispenserBuilding* drawn = index < static_cast<int>(dispensers.size())
                                       ? dispensers[static_cast<std::size_t>(index)]
                                       : nullptr;
        if (drawn && drawn->IsOpened() && !drawn->CupsAvailable().empty()) {
            if (!zone->CheckIfNeedItems(drawn->ItemType(), nurse.targetStoreStall)) {
                SetState(NurseState::ReturnToWaiting);
                return;
            }
            const Vector3 target = drawn->HandOverPosition();
            if (target == Vector3(0.0f)) {
                SetState(NurseState::ReturnToWaiting);
                return;
            }
            WalkTo(*drawn, target);
            return;
        }
        if (++functionCounter > MAX_FAILED_DRAWS) {
            functionCounter = 0;
            SetState(NurseState::ReturnToWaiting);
            return;
        }
    }
}

void PickItemStateBehaviour::WalkTo(DispenserBuilding& dispenser, const Vector3& handOver) {
    NurseBehaviour& nurse = Nurse();
    nurse.targetDispenser = &dispenser;
    dispenserBuilding = &dispenser;
    targetTable = nurse.targetStoreStall;
    nurse.SetTargetPosition(
        handOver, [this] { OnDispenserReached(); }, DISPENSER_STOPPING_OFFSET);
}

void PickItemStateBehaviour::OnStateUpdate() {
    Nurse().SetAgentEnabled(true);
    if (Now() > stateEndTime) SetState(NurseState::ReturnToWaiting);
}

void PickItemStateBehaviour::OnDispenserReached() {
    if (!IsActive()) return;
    const unsigned thisVisit = visit;
    Nurse().StartRoutine([](PickItemStateBehaviour* self, unsigned v) -> platform::Routine {
        co_await platform::WaitForSeconds{ACT_DELAY};
        self->ActAtDispenser(v);
    }(this, thisVisit));
}

void PickItemStateBehaviour::ActAtDispenser(unsigned thisVisit) {
    if (thisVisit != visit || !IsActive()) return;
    NurseBehaviour& nurse = Nurse();
    nurse.StopMovement();
    DeliverItemStateBehaviour* deliver =
        StateMachineController().GetState<DeliverItemStateBehaviour>(NurseState::DeliveringItem);
    if (nurse.hasFoodItems) {
        // Goods of an earlier trip are still in the hands: they go to the rack found for this one.
        if (!nurse.targetStoreStall) return;
        if (platform::Transform* shelf = nurse.targetStoreStall->storageContainer)
            nurse.SetTargetPosition(shelf->position(), nullptr, 0.0f);
        if (deliver) deliver->storeStallBehaviour = nurse.targetStoreStall;
        SetState(NurseState::DeliveringItem);
        return;
    }
    if (deliver) deliver->storeStallBehaviour = nurse.targetStoreStall;
    if (dispenserBuilding) dispenserBuilding->PickItem(&nurse, &nurse);
}

void PickItemStateBehaviour::OnStateDisabled() {
    NurseBehaviour& nurse = Nurse();
    ++visit;
    nurse.CancelMovement();
    // Leaving frees the dispenser for the next worker and drops its pending retry for this one.
    if (dispenserBuilding) dispenserBuilding->ReleaseWorker(&nurse);
    dispenserBuilding = nullptr;
}

// ---- Delivering to a rack ---------------------------------------------------------------------------

void DeliverItemStateBehaviour::OnStateRegistered() {
    agent = Nurse().agent;
    animator = Nurse().visitorAnimator;
}

void DeliverItemStateBehaviour::OnStateActivated() {
    NurseBehaviour& nurse = Nurse();
    arrived = false;
    nextStateFound = false;
    nextTripTime = -1.0f;
    stateEndTime = Now() + MAX_WALK_TIME;
    if (!storeStallBehaviour) {
        SetState(NurseState::ReturnToWaiting);
        return;
    }
    platform::Transform* shelf = storeStallBehaviour->storageContainer ? storeStallBehaviour->storageContainer
                                                                       : &storeStallBehaviour->transform();
    nurse.SendAgentTo(shelf->position());
}

void DeliverItemStateBehaviour::OnStateUpdate() {
    NurseBehaviour& nurse = Nurse();
    nurse.SetAgentEnabled(true);
    if (!arrived) {
        if (!agent || !agent->enabled() || agent->pathPending()) return;
        const Vector3 v = agent->velocity();
        const bool standing = !agent->hasPath() || glm::dot(v, v) <= ARRIVAL_SQUARED_SPEED;
        if (agent->remainingDistance() <= ARRIVAL_DISTANCE &&
            glm::distance(nurse.transform().position(), agent->destination()) <= ARRIVAL_DISTANCE &&
            standing) {
            arrived = true;
            stateEndTime = Now() + MAX_HAND_OVER_TIME;
            if (storeStallBehaviour && nurse.hasFoodItems) storeStallBehaviour->PlaceOrderWorker(&nurse);
            nurse.StopMovement();
            if (agent->enabled()) agent->ResetPath();
        } else {
            // A rack the worker cannot get to is given up; the load stays for the next trip.
            if (Now() > stateEndTime) SetState(NurseState::ReturnToWaiting);
            return;
        }
    }
    const bool emptyHanded = nurse.carryingItemsAmount == 0 && !nurse.HasItemsInFlight();
    if (emptyHanded && nextTripTime < 0.0f) {
        nextStateFound = true;
        nextTripTime = Now() + NEXT_TRIP_DELAY;
    }
    // Hands the rack does not empty (it is held up, or nothing held is for it) would keep the worker
    // standing here for good.
    if (!emptyHanded && nextTripTime < 0.0f && Now() > stateEndTime) {
        SetState(NurseState::ReturnToWaiting);
        return;
    }
    if (nextTripTime >= 0.0f && Now() >= nextTripTime) SetState(NurseState::PickingItem);
}

void DeliverItemStateBehaviour::OnStateDisabled() {
    storeStallBehaviour = nullptr;
}
