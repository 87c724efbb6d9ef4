#pragma once

namespace platform {
class Collider;
}

namespace Velmora {

/// One state of an actor's state machine: a plain object created and owned by its controller, not a
/// scene component. The controller calls it when it is registered, switched into and out of, every
/// frame while it is active, and on the actor's trigger contacts while it is active.
class BaseStateBehaviour {
public:
    virtual ~BaseStateBehaviour() = default;
    BaseStateBehaviour(const BaseStateBehaviour&) = delete;
    BaseStateBehaviour& operator=(const BaseStateBehaviour&) = delete;

    /// Once, when the controller registers this state; read what the state needs from the actor here.
    virtual void OnStateRegistered() = 0;
    /// Each time the machine switches into this state; reset per-visit fields here.
    virtual void OnStateActivated() = 0;
    /// Each time the machine switches out of this state; stop what the state started here.
    virtual void OnStateDisabled() = 0;
    /// The actor's trigger volume touched another one while this state is active.
    virtual void OnContactEnter(platform::Collider& /*other*/) {}
    /// That contact ended while this state is active.
    virtual void OnContactExit(platform::Collider& /*other*/) {}
    /// Every frame while this state is active.
    virtual void OnStateUpdate() = 0;

protected:
    BaseStateBehaviour() = default;
};

}  // namespace Velmora
