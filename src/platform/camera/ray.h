#pragma once

#include "platform/math.h"

namespace platform {

/// A half-line in world space: an origin and a unit direction.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    /// Where the ray meets the horizontal plane y = `height`; false when it runs parallel or away from it.
    bool IntersectHorizontalPlane(float height, Vector3& hit) const {
        if (std::abs(direction.y) < 1e-6f) return false;
        const float t = (height - origin.y) / direction.y;
        if (t < 0.0f) return false;
        hit = GetPoint(t);
        return true;
    }
};

}  // namespace platform
