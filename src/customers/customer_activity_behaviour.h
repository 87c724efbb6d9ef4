#pragma once

#include "tables/table_behaviour.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

/// A ride: a purchasable table with its own queue; each rider sits on it for 10 s and pays its pile.
class CustomerActivityBehaviour : public TableBehaviour {
public:
    /// Where the rider is attached.
    platform::Transform* visitorPos = nullptr;
    /// Where the rider gets off.
    platform::Transform* afterRidePos = nullptr;
    /// The ride's animator ("StartRide", "EndRide"); may be absent.
    platform::Animator* myAnimator = nullptr;

    /// The ride starts moving.
    void EnableAnimator();
    /// The ride stops.
    void DisableAnimator();
    /// Rides can be skipped and never open on an ad.
    void MarkAsBusy() override { isBusy = true; }
    void Unlock() override {
        isUnlocked = true;
        TableBehaviour::Unlock();
    }
};
