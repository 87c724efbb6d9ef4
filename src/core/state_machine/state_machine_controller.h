#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/state_machine/base_state_behaviour.h"

namespace Velmora {

namespace state_machine_detail {
/// Logs a misuse of a state machine: `what` about state value `state` of the controller `controller`.
void LogError(const std::type_info& controller, const char* what, long long state);
}  // namespace state_machine_detail

/// The state machine of one actor life. K is the actor's component type, T its state enumeration, whose
/// value 0 (`Disabled`) means no state and is never registered. A concrete controller registers one new
/// behaviour per state in RegisterStates; Initialise registers them all and switches to the default
/// state. Exactly one registered state is active from then on; switching costs one map lookup and two
/// virtual calls and allocates nothing. Main thread only.
template <typename K, typename T>
class StateMachineController {
    static_assert(std::is_enum_v<T> && sizeof(T) == 4, "states are a 32-bit enumeration");

public:
    virtual ~StateMachineController() = default;

    /// Stores the actor, registers every state (each hears OnStateRegistered, in order) and switches to
    /// `defaultState`. Called again, it starts over with new states without disabling the old one.
    void Initialise(K* parentBehaviour_, T defaultState) {
        parentBehaviour = parentBehaviour_;
        // The previous generation is kept until the next Initialise: this may be running inside one of
        // its callbacks.
        retiredBehaviours = std::move(stateBehaviours);
        stateBehaviours.clear();
        stateBehavioursLink.clear();
        statesCount = 0;
        currentState = T{};
        activeStateBehaviour = nullptr;
        RegisterStates();
        SetState(defaultState);
    }

    /// Switches to `state`: the active state hears OnStateDisabled (still current), then the new one
    /// OnStateActivated (already current). The current state again does nothing; an unregistered one is
    /// logged and changes nothing.
    void SetState(T state) {
        if (state == currentState) return;
        const auto it = stateBehavioursLink.find(state);
        if (it == stateBehavioursLink.end()) {
            state_machine_detail::LogError(typeid(*this), "cannot switch to unregistered state",
                                           static_cast<long long>(state));
            return;
        }
        const int index = it->second;
        if (activeStateBehaviour) activeStateBehaviour->OnStateDisabled();
        currentState = state;
        activeStateBehaviour = stateBehaviours[static_cast<std::size_t>(index)].get();
        // A switch asked for in here runs to the end at once; this one has nothing left to do after it.
        activeStateBehaviour->OnStateActivated();
    }

    /// The behaviour registered for `state`, active or not (states hand data to the next one with it).
    BaseStateBehaviour* GetState(T state) const {
        const auto it = stateBehavioursLink.find(state);
        return it == stateBehavioursLink.end() ? nullptr
                                               : stateBehaviours[static_cast<std::size_t>(it->second)].get();
    }
    /// As GetState, as the concrete behaviour type S (none when it is another type).
    template <typename S>
    S* GetState(T state) const {
        return dynamic_cast<S*>(GetState(state));
    }

    /// The state last switched to; 0 until the first switch.
    T CurrentState() const { return currentState; }
    /// The behaviour of CurrentState, or none.
    BaseStateBehaviour* ActiveStateBehaviour() const { return activeStateBehaviour; }
    /// The owning actor.
    K* ParentBehaviour() const { return parentBehaviour; }

    /// The actor's per-frame call: the active state's OnStateUpdate, nothing while no state is active.
    void UpdateActiveState() {
        if (activeStateBehaviour) activeStateBehaviour->OnStateUpdate();
    }
    /// Forwards a trigger contact start to the active state.
    void ContactEnter(platform::Collider& other) {
        if (activeStateBehaviour) activeStateBehaviour->OnContactEnter(other);
    }
    /// Forwards a trigger contact end to the active state.
    void ContactExit(platform::Collider& other) {
        if (activeStateBehaviour) activeStateBehaviour->OnContactExit(other);
    }

protected:
    /// Creates one new behaviour per state value, in ascending order, and hands each to RegisterState.
    virtual void RegisterStates() = 0;

    /// Adds `stateBehaviour` for `state` and calls its OnStateRegistered. A value registered twice is
    /// logged and the second behaviour dropped.
    void RegisterState(std::unique_ptr<BaseStateBehaviour> stateBehaviour, T state) {
        if (!stateBehaviour) return;
        if (state == T{}) {
            state_machine_detail::LogError(typeid(*this), "state 0 means no state and cannot be registered",
                                           0);
            return;
        }
        if (!stateBehavioursLink.emplace(state, statesCount).second) {
            state_machine_detail::LogError(typeid(*this), "state registered twice, second one dropped",
                                           static_cast<long long>(state));
            return;
        }
        BaseStateBehaviour& registered = *stateBehaviour;
        stateBehaviours.push_back(std::move(stateBehaviour));
        ++statesCount;
        registered.OnStateRegistered();
    }

    T currentState{};
    std::vector<std::unique_ptr<BaseStateBehaviour>> stateBehaviours;
    std::map<T, int> stateBehavioursLink;
    int statesCount = 0;
    BaseStateBehaviour* activeStateBehaviour = nullptr;
    K* parentBehaviour = nullptr;

private:
    std::vector<std::unique_ptr<BaseStateBehaviour>> retiredBehaviours;
};

}  // namespace Velmora
