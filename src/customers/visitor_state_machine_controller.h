#pragma once

#include "core/state_machine/state_machine_controller.h"

class VisitorBehaviour;

/// The states of a customer; 0 means none (the value of VisitorStateMachineController::State).
enum class VisitorState : int {
    Disabled = 0,
    Waiting = 1,
    Arriving = 2,
    PickingAnimal = 3,
    Leaving = 4,
    GettingInLine = 5,
    GoingToTable = 6,
    SittingAtTable = 7,
    Paying = 8,
    WaitingToPay = 9,
    GoingToLobbyMachine = 10,
    GoingToPerformActivity = 11,
    GoingToCashCounter = 27,
};

/// The state machine of one customer life; a new one is made by every VisitorBehaviour::Initialise.
class VisitorStateMachineController : public Velmora::StateMachineController<VisitorBehaviour, VisitorState> {
public:
    using State = VisitorState;

protected:
    void RegisterStates() override;
};
