/*
 * Enters a collider in the physics lists while it is enabled, and finds the body it moves with.
 */
#include "platform/physics/collider.h"

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace platform {

Collider::~Collider() {
    // Normally OnDisable has already left; this covers a collider freed without it.
    if (physics_) physics_->Unregister(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (physics_) return physics_->BodyOf(*this);
    // Outside the physics lists there is no body table to ask, so the parents are walked, nearest
    // first.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::OnEnable() {
    gameObject().engine().Module<Physics>().Register(*this);
}

void Collider::OnDisable() {
    // True sends exits for contacts still open, except during shutdown; the destructor's false
    // drops them silently.
    if (physics_) physics_->Unregister(*this, true);
}

}  // namespace platform
