#pragma once

#include "platform/math.h"

namespace platform {
class Transform;
}

namespace Velmora {

/// How a copy taken from a pool is set up. Every placement value is applied only when its flag is set,
/// in the order parent, position, local position, Euler rotation, local Euler rotation, rotation, local
/// scale; the object is activated (or left inactive) last.
struct PooledObjectSettings {
    /// Activate the copy once it is set up.
    bool activate = true;
    /// "Free" means inactive in the hierarchy rather than inactive itself.
    bool useActiveOnHierarchy = false;

    platform::Transform* parent = nullptr;
    bool applyParent = false;
    platform::Vector3 position{0.0f};
    bool applyPosition = false;
    platform::Vector3 localPosition{0.0f};
    bool applyLocalPosition = false;
    platform::Vector3 eulerRotation{0.0f};
    bool applyEulerRotation = false;
    platform::Vector3 localEulerRotation{0.0f};
    bool applyLocalEulerRotation = false;
    platform::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool applyRotation = false;
    platform::Vector3 localScale{1.0f};
    bool applyLocalScale = false;

    PooledObjectSettings() = default;
    /// Settings that only choose activation and what "free" means.
    PooledObjectSettings(bool activate_, bool useActiveOnHierarchy_)
        : activate(activate_), useActiveOnHierarchy(useActiveOnHierarchy_) {}

    /// Chainable setters; each placement setter also sets its apply flag.
    PooledObjectSettings& SetActivate(bool value) {
        activate = value;
        return *this;
    }
    PooledObjectSettings& SetUseActiveOnHierarchy(bool value) {
        useActiveOnHierarchy = value;
        return *this;
    }
    PooledObjectSettings& SetParent(platform::Transform* value) {
        parent = value;
        applyParent = true;
        return *this;
    }
    PooledObjectSettings& SetPosition(const platform::Vector3& value) {
        position = value;
        applyPosition = true;
        return *this;
    }
    PooledObjectSettings& SetLocalPosition(const platform::Vector3& value) {
        localPosition = value;
        applyLocalPosition = true;
        return *this;
    }
    PooledObjectSettings& SetEulerRotation(const platform::Vector3& value) {
        eulerRotation = value;
        applyEulerRotation = true;
        return *this;
    }
    PooledObjectSettings& SetLocalEulerRotation(const platform::Vector3& value) {
        localEulerRotation = value;
        applyLocalEulerRotation = true;
        return *this;
    }
    PooledObjectSettings& SetRotation(const platform::Quaternion& value) {
        rotation = value;
        applyRotation = true;
        return *this;
    }
    PooledObjectSettings& SetLocalScale(const platform::Vector3& value) {
        localScale = value;
        applyLocalScale = true;
        return *this;
    }
};

}  // namespace Velmora
