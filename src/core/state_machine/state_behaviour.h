#pragma once

#include "core/state_machine/base_state_behaviour.h"

namespace Velmora {

/// A state that knows its concrete controller type T, so it can switch the machine and reach the actor
/// (StateMachineController().SetState(...), StateMachineController().ParentBehaviour()). Each actor
/// family puts one abstract class with the same constructor between this and its states.
template <typename T>
class StateBehaviour : public BaseStateBehaviour {
public:
    /// A state owned by `stateMachineController`.
    explicit StateBehaviour(T& stateMachineController_) : stateMachineController(&stateMachineController_) {}

    /// The controller that owns this state.
    T& StateMachineController() const { return *stateMachineController; }

protected:
    T* const stateMachineController;
};

}  // namespace Velmora
