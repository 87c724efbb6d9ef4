#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Physics;

/// A body that owns the colliders on its object and below it. Kinematic bodies go only where code puts
/// them; a simulated one falls under the physics module's gravity and comes to rest on the floor plane
/// (y = 0) with its lowest collider on it. Colliders of one body never report contacts with each other,
/// and a trigger contact is also reported to the body's object when the collider sits on a child.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Moved only by code; switching back to simulated starts the body from rest.
    bool isKinematic = false;
    /// Simulated bodies fall when this is on.
    bool useGravity = true;
    /// World velocity of a simulated body, units per second (kept at zero while kinematic).
    Vector3 velocity{0.0f};

    /// Puts the body at a world position at once (also for kinematic bodies).
    void MovePosition(const Vector3& position);
    /// Turns the body to a world rotation at once.
    void MoveRotation(const Quaternion& rotation);
    /// Adds a change of velocity to a simulated body; ignored while kinematic.
    void AddVelocity(const Vector3& change);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics;
    /// Advances a simulated body by one fixed step.
    void Simulate(float dt, const Vector3& gravity, float floorHeight);
    Physics* physics_ = nullptr;
};

}  // namespace platform
