#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;

/// Base of everything attached to a GameObject. The engine calls the lifecycle hooks on the main thread:
/// Awake once the object is first active, OnEnable/OnDisable as it becomes live or not, Start before the
/// first Update, Update/FixedUpdate/LateUpdate each frame or fixed step, trigger hooks on contacts,
/// OnDestroy when released. Only components that override Update, FixedUpdate or LateUpdate are
/// visited in those passes, so idle components cost nothing. Override hooks as public members.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    /// The owning object's name.
    const std::string& name() const;
    bool enabled() const { return enabled_; }
    /// Enables or disables this component (OnEnable/OnDisable follow when its object is active).
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }
    bool CompareTag(const std::string& tag) const;
    /// Creation-order id; components run in this order.
    std::uint64_t instanceId() const { return id_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    /// Starts a routine owned by this component; it runs at once up to its first wait. A routine
    /// can only be started while the object is active (otherwise a warning is logged).
    RoutineHandle StartRoutine(Routine routine);
    /// Stops a routine started by this component and clears the handle.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    enum Hook : unsigned {
        HOOK_UPDATE = 1u << 0,
        HOOK_FIXED_UPDATE = 1u << 1,
        HOOK_LATE_UPDATE = 1u << 2,
        HOOK_START = 1u << 3,
        HOOK_TRIGGER = 1u << 4,
        HOOK_PAUSE = 1u << 5,
        /// OnTriggerStay itself (most trigger users only want enter and exit).
        HOOK_TRIGGER_STAY = 1u << 6,
    };
    /// Which hooks the concrete type overrides, worked out at compile time.
    template <typename T>
    static constexpr unsigned HooksOf() {
        unsigned mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= HOOK_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            mask |= HOOK_FIXED_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            mask |= HOOK_LATE_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) mask |= HOOK_START;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                      !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                      !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
            mask |= HOOK_TRIGGER;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
            mask |= HOOK_TRIGGER_STAY;
        if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
            mask |= HOOK_PAUSE;
        return mask;
    }
    unsigned hooks() const { return hooks_; }
    /// True once Destroy was called on this component or its object.
    bool destroyed() const { return destroyed_; }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    std::uint64_t id_ = 0;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
};

}  // namespace platform
