#pragma once

#include "platform/component.h"

namespace platform {
class Rigidbody;
}

class PhysicsDoorBehaviour;

/// A leaf of a zone's door, on its hinge: while its body moves under physics (the zone is open) it swings
/// aside for whoever passes through the doorway and falls back shut behind them; held (kinematic) it stays
/// shut.
class DoorLeafSwing : public platform::Component {
public:
    /// Degrees a leaf swings open.
    static constexpr float OPEN_ANGLE = 80.0f;
    /// Degrees per second it swings.
    static constexpr float SWING_SPEED = 360.0f;

    PhysicsDoorBehaviour* door = nullptr;
    platform::Rigidbody* body = nullptr;
    /// −1 for the left leaf, +1 for the right: the two swing the same way, mirrored.
    float side = 1.0f;

    void Update() override;
    /// Degrees the leaf stands open now.
    float Angle() const { return angle_; }

private:
    float angle_ = 0.0f;
};
