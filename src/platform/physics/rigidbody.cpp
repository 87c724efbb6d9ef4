/*
 * Ties a body to the physics module and advances it by one step. Enabling registers it; disabling
 * and destruction both unregister it through physics_ when that is set. Simulate adds gravity,
 * moves the transform, then lifts the body back onto the floor, measuring from its lowest
 * registered collider.
 */
#include "platform/physics/rigidbody.h"

#include <limits>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace platform {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::MovePosition(const Vector3& position) {
    transform().SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    transform().SetRotation(rotation);
}

void Rigidbody::AddVelocity(const Vector3& change) {
    if (!isKinematic) velocity += change;
}

void Rigidbody::OnEnable() {
    gameObject().engine().Module<Physics>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Unregister(*this);
}

void Rigidbody::Simulate(float dt, const Vector3& gravity, float floorHeight) {
    if (isKinematic) {
        velocity = Vector3(0.0f);
        return;
    }
    // A body with no gravity and no velocity cannot move, so the collider search below is skipped.
    if (!useGravity && velocity == Vector3(0.0f)) return;
    // The lowest point of the body's own colliders is what rests on the floor.
    auto lowest = [this]() {
        // The largest float means no collider counted; the body's own origin then stands in for
        // its bottom.
        float bottom = std::numeric_limits<float>::max();
        for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
            if (c->registered() && c->attachedRigidbody() == this)
                bottom = std::min(bottom, c->bounds().min.y);
        return bottom == std::numeric_limits<float>::max() ? transform().position().y : bottom;
    };
    const bool resting = velocity.x == 0.0f && velocity.z == 0.0f && velocity.y <= 0.0f &&
                         gravity.y <= 0.0f && lowest() <= floorHeight + 1e-4f;
    if (resting) {
        // Nothing moves a body at rest on the floor: leave its transform alone rather than sink and lift it.
        velocity.y = 0.0f;
        return;
    }
    // Velocity changes before position: from rest, gravity -9.81 and dt 0.02 give -0.1962, a drop
    // of 0.003924.
    if (useGravity) velocity += gravity * dt;
    transform().SetPosition(transform().position() + velocity * dt);
    const float bottom = lowest();
    // A bottom at -0.03 over floor 0 lifts the body 0.03; upward speed survives.
    if (bottom < floorHeight) {
        transform().SetPosition(transform().position() + Vector3(0.0f, floorHeight - bottom, 0.0f));
        if (velocity.y < 0.0f) velocity.y = 0.0f;
    }
}

}  // namespace platform
