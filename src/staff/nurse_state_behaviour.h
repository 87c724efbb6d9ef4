#pragma once

#include "core/state_machine/state_behaviour.h"
#include "core/tween/tween_case.h"
#include "platform/math.h"
#include "staff/nurse_state_machine_controller.h"

namespace platform {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace platform

class DispenserBuilding;
class NurseBehaviour;
class StoreStallBehaviour;
class TrashBinBehaviour;

/// The base of every worker state: reaches the worker through its controller.
class NurseStateBehaviour : public Velmora::StateBehaviour<NurseStateMachineController> {
public:
    using Velmora::StateBehaviour<NurseStateMachineController>::StateBehaviour;

protected:
    NurseBehaviour& Nurse() const { return *StateMachineController().ParentBehaviour(); }
    /// Switches the worker's machine.
    void SetState(NurseState state) const { StateMachineController().SetState(state); }
    /// This state is the active one (a switch made inside a step ends what the step may do).
    bool IsActive() const { return StateMachineController().ActiveStateBehaviour() == this; }
};

/// Stands at the idle area with the sleeping effect on, then looks for work after 0.2–3 s; turns to
/// face the player who walks into it.
class WaitingStateBehaviour : public NurseStateBehaviour {
public:
    static constexpr float MIN_DELAY_BEFORE_ACTION = 0.2f;
    static constexpr float MAX_DELAY_BEFORE_ACTION = 3.0f;
    /// Seconds of the turn towards the player.
    static constexpr float LOOK_TIME = 0.15f;
    using NurseStateBehaviour::NurseStateBehaviour;

    Velmora::TweenCasePtr rotationTweenCase;
    float actionTime = 0.0f;
    platform::GameObject* sleepingPs = nullptr;

    void OnStateRegistered() override;
    void OnStateActivated() override;
    void OnStateDisabled() override;
    void OnStateUpdate() override;
    void OnContactEnter(platform::Collider& other) override;
};

/// Walks back towards a random point of the idle area (or, holding items for a rack, only waits), and
/// looks for work again after 0.2–1 s; reaching the idle area first makes it wait there (which drops
/// what the hands hold, so a worker keeping its load never counts as there).
class ReturnToWaitingStateBehaviour : public NurseStateBehaviour {
public:
    static constexpr float MIN_DELAY_BEFORE_ACTION = 0.2f;
    static constexpr float MAX_DELAY_BEFORE_ACTION = 1.0f;
    /// The idle area counts as reached within this distance of the destination.
    static constexpr float ARRIVAL_DISTANCE = 7.0f;
    using NurseStateBehaviour::NurseStateBehaviour;

    float actionTime = 0.0f;
    platform::NavMeshAgent* agent = nullptr;

    void OnStateRegistered() override;
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override;

private:
    /// The worker was sent to the idle area this time (not so while it keeps a load).
    bool walkingToIdle = false;
};

/// Chooses a stocked dispenser whose item a rack of the zone needs, walks there and loads up; the
/// dispenser sends the worker delivering when it is full or the dispenser empty. A trip longer than
/// MAX_TIME_IN_STATE is given up.
class PickItemStateBehaviour : public NurseStateBehaviour {
public:
    /// Failed dispenser draws after which the worker gives up and walks back.
    static constexpr int MAX_FAILED_DRAWS = 15;
    /// Seconds between reaching the dispenser and acting there.
    static constexpr float ACT_DELAY = 0.2f;
    /// The worker walks up to the dispenser's first spawn point within this much beyond its stopping
    /// distance.
    static constexpr float DISPENSER_STOPPING_OFFSET = 2.0f;
    using NurseStateBehaviour::NurseStateBehaviour;

    DispenserBuilding* dispenserBuilding = nullptr;
    StoreStallBehaviour* targetTable = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    platform::Animator* animator = nullptr;
    /// Task kind; always 0, restocking.
    int randInt = 0;
    float stateEndTime = 0.0f;
    float stateCurrentTime = 0.0f;
    /// Failed dispenser draws; kept across trips.
    int functionCounter = 0;

    void OnStateRegistered() override;
    void OnStateActivated() override;
    void OnStateDisabled() override;
    void OnStateUpdate() override;

private:
    void ChooseDispenser();
    /// The trip's dispenser is `dispenser` (for the rack already found); the worker walks to its hand-over
    /// point.
    void WalkTo(DispenserBuilding& dispenser, const platform::Vector3& handOver);
    void OnDispenserReached();
    void ActAtDispenser(unsigned visit);

    /// Raised on every activation: a delayed step of an earlier visit does nothing.
    unsigned visit = 0;
};

/// Carries the load to the rack and, once there, hands it over (the rack takes one item every 0.1 s);
/// with empty hands it looks for the next trip 2 s later.
class DeliverItemStateBehaviour : public NurseStateBehaviour {
public:
    /// The rack counts as reached within this path and straight distance, standing (squared speed).
    static constexpr float ARRIVAL_DISTANCE = 8.0f;
    static constexpr float ARRIVAL_SQUARED_SPEED = 2.0f;
    /// Seconds with empty hands before the next trip.
    static constexpr float NEXT_TRIP_DELAY = 2.0f;
    /// Seconds after which a rack that cannot be reached is given up (the load stays in the hands).
    static constexpr float MAX_WALK_TIME = 20.0f;
    /// Seconds the rack may take to empty the hands once the worker is there; past them the worker goes
    /// with what is left, to deliver it on its next trip.
    static constexpr float MAX_HAND_OVER_TIME = 20.0f;
    using NurseStateBehaviour::NurseStateBehaviour;

    StoreStallBehaviour* storeStallBehaviour = nullptr;
    TrashBinBehaviour* trashBin = nullptr;
    platform::NavMeshAgent* agent = nullptr;
    platform::Animator* animator = nullptr;
    float stateEndTime = 0.0f;
    bool nextStateFound = false;

    void OnStateRegistered() override;
    void OnStateActivated() override;
    void OnStateDisabled() override;
    void OnStateUpdate() override;

private:
    bool arrived = false;
    float nextTripTime = -1.0f;
};
