#pragma once

#include "core/state_machine/state_machine_controller.h"

class NurseBehaviour;

/// The states of a hired worker; 0 means none (the value of NurseStateMachineController::State).
enum class NurseState : int {
    Disabled = 0,
    Waiting = 1,
    ReturnToWaiting = 2,
    PickingItem = 3,
    DeliveringItem = 4,
};

/// The state machine of one hired worker; a new one is made by every NurseBehaviour::Initialise.
class NurseStateMachineController : public Velmora::StateMachineController<NurseBehaviour, NurseState> {
public:
    using State = NurseState;

protected:
    void RegisterStates() override;
};
