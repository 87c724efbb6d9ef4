#pragma once

#include <array>

#include "platform/math.h"

namespace platform::render {

/// The space a view-projection matrix sees, as six planes facing inward; answers whether a bounding
/// sphere (or the shadow it throws) can show in it. Used to leave out of a pass what it would not draw.
class ViewVolume {
public:
    /// The volume of `viewProj` (perspective or orthographic, OpenGL clip depth −w..w).
    static ViewVolume FromMatrix(const Matrix4& viewProj);

    /// Whether any part of the sphere may be inside.
    bool Intersects(const Vector3& centre, float radius) const;
    /// Whether the sphere moved along `direction` by 0..`length` passes through the volume at any point
    /// (where the shadow of a caster can fall, `direction` being the light's).
    bool IntersectsSwept(const Vector3& centre, float radius, const Vector3& direction, float length) const;

    /// Radius of a sphere about the model's origin holding the unit box −0.5..0.5 that `model` places.
    static float BoundingRadius(const Matrix4& model);

private:
    /// xyz the unit inward normal, w the offset: a point p is inside when dot(xyz, p) + w ≥ 0.
    std::array<Vector4, 6> planes_{};
};

}  // namespace platform::render
