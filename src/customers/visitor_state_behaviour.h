#pragma once

#include "core/state_machine/state_behaviour.h"
#include "customers/visitor_state_machine_controller.h"
#include "platform/math.h"

class LobbyMachine;
class VisitorBehaviour;

/// The base of every customer state: reaches the customer through its controller.
class VisitorStateBehaviour : public Velmora::StateBehaviour<VisitorStateMachineController> {
public:
    using Velmora::StateBehaviour<VisitorStateMachineController>::StateBehaviour;

protected:
    VisitorBehaviour& Customer() const { return *StateMachineController().ParentBehaviour(); }
    /// Counts down `timer` and shows one emoji of the state's list when it runs out.
    void RunEmojiTimer(float& timer, float maxTimer, bool impatient);
};

/// Walks to the slot the rack (or ride) queue gave it.
class VisitorArrivingStateBehaviour : public VisitorStateBehaviour {
public:
    using VisitorStateBehaviour::VisitorStateBehaviour;
    /// How close to its slot the walk ends: the line's own stopping distance, whatever an earlier life
    /// of the pooled customer left on its agent (3 after paying, 6 after a lobby machine).
    static constexpr float SLOT_STOPPING_DISTANCE = 1.0f;
    float ExpressionTimer = 5.0f;
    float MaxExpressionsTimer = 10.0f;
    platform::Vector3 firstQueuePos{0.0f};
    platform::Vector3 nextQueuePos{0.0f};
    bool calculationDone = false;

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override;

private:
    void Arrived();
};

/// Stands at the rack, shows its order when first and takes it once the rack holds it.
class VisitorWaitingStateBehaviour : public VisitorStateBehaviour {
public:
    using VisitorStateBehaviour::VisitorStateBehaviour;
    float ExpressionTimer = 15.0f;
    float MaxExpressionsTimer = 15.0f;

    void OnStateRegistered() override {}
    void OnStateActivated() override {}
    void OnStateDisabled() override {}
    void OnStateUpdate() override;
};

/// Looks for room in the cash queue and walks to its slot; a VIP goes to the VIP spot instead.
class VisitorGoingToTableStateBehaviour : public VisitorStateBehaviour {
public:
    using VisitorStateBehaviour::VisitorStateBehaviour;
    bool isPosFound = false;
    bool expressionShown = false;

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override;
};

/// In the cash queue; the head pays after 1.5 continuous seconds at a manned till.
class VisitorPayingStateBehaviour : public VisitorStateBehaviour {
public:
    static constexpr float PAYING_TIME = 1.5f;
    using VisitorStateBehaviour::VisitorStateBehaviour;
    float actionTime = 0.0f;
    bool isTimeComplete = false;
    bool isDonePaying = false;
    platform::Vector3 rotation{0.0f, 90.0f, 0.0f};

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override;

private:
    bool turned = false;
};

/// A VIP at the VIP spot, waiting for the player to collect its bill.
class VisitorWaitingToPayBehaviour : public VisitorStateBehaviour {
public:
    using VisitorStateBehaviour::VisitorStateBehaviour;
    VisitorBehaviour* customer = nullptr;

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override {}
    void OnContactEnter(platform::Collider& other) override;
    void OnContactExit(platform::Collider& other) override;
};

/// Walks out by the zone's first spawner and switches off.
class VisitorLeavingStateBehaviour : public VisitorStateBehaviour {
public:
    using VisitorStateBehaviour::VisitorStateBehaviour;

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override {}
};

/// A served customer on the chair it took: walks there, sits for SIT_TIME and gets up; the last one to
/// get up from a table leaves its trash on it. A chair it cannot reach within MAX_WALK_TIME is given back.
class VisitorSittingAtTableStateBehaviour : public VisitorStateBehaviour {
public:
    static constexpr float SIT_TIME = 8.0f;
    static constexpr float MAX_WALK_TIME = 25.0f;
    using VisitorStateBehaviour::VisitorStateBehaviour;

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override;

private:
    void SitDown();
    static void DropCarriedIndicator(VisitorBehaviour& c);
    bool sitting = false;
    float time = 0.0f;
};

/// After paying: maybe takes an item from a random open lobby machine and pays it, then leaves.
class VisitorGoingToLobbyMachines : public VisitorStateBehaviour {
public:
    using VisitorStateBehaviour::VisitorStateBehaviour;
    LobbyMachine* targetMachine = nullptr;
    platform::Vector3 targetPos{0.0f};
    bool isMachineFound = false;

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override;

private:
    void TakeItem();
    bool leaving = false;
    bool arrived = false;
};

/// A ride visitor at its ride: rides for 10 s, pays the ride and becomes a shopper.
class VisitorGoingToPerformActivityStateBehaviour : public VisitorStateBehaviour {
public:
    static constexpr float RIDE_TIME = 10.0f;
    using VisitorStateBehaviour::VisitorStateBehaviour;
    float actionTime = 0.0f;
    bool isPosFound = true;
    bool rideStarted = false;
    bool expressionShown = false;

    void OnStateRegistered() override {}
    void OnStateActivated() override;
    void OnStateDisabled() override {}
    void OnStateUpdate() override;

private:
    void EndRide();
    bool rideEnded = false;
};
