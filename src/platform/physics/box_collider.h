#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A box along the object's axes: `size` in local units around `center`.
class BoxCollider : public Collider {
public:
    Vector3 size{1.0f};

    WorldShape WorldVolume() const override;

protected:
    std::array<float, 4> ShapeParams() const override { return {size.x, size.y, size.z, 0.0f}; }
};

}  // namespace platform
