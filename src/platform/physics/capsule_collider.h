#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A capsule standing along one of the object's axes: `height` is the full length end to end (caps
/// included), `radius` the width of its caps and body, both in local units. A height below twice the
/// radius makes a ball.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X, Y, Z };

    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;

    WorldShape WorldVolume() const override;

protected:
    std::array<float, 4> ShapeParams() const override {
        return {radius, height, static_cast<float>(static_cast<int>(direction)), 0.0f};
    }
};

}  // namespace platform
