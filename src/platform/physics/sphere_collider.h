#pragma once

#include "platform/physics/collider.h"

namespace platform {

/// A ball of `radius` local units around `center`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    WorldShape WorldVolume() const override;

protected:
    std::array<float, 4> ShapeParams() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
};

}  // namespace platform
