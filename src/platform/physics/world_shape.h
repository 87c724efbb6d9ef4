#pragma once

#include <glm/mat3x3.hpp>

#include "platform/math.h"

namespace platform {

/// An axis-aligned box in world space, stored as its corners (renderers use the centred Bounds).
struct Aabb {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    /// Half of the size.
    Vector3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    /// True when the boxes overlap or touch.
    bool Intersects(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

/// A box with its own orientation, in world space: the columns of `rotation` are its local axes.
/// Laid out like the navigation builder's box so obstacles pass straight across.
struct OrientedBox {
    Vector3 center{0.0f};
    Vector3 halfExtents{0.5f};
    glm::mat3 rotation{1.0f};
};

/// A collider's volume in world space, with transform, centre and scale already applied.
struct WorldShape {
    enum class Kind : unsigned char { BOX, SPHERE, CAPSULE };

    Kind kind = Kind::SPHERE;
    /// Box and sphere centre; the capsule's midpoint.
    Vector3 center{0.0f};
    /// Box: unit local axes as columns.
    glm::mat3 axes{1.0f};
    /// Box: half size along its axes.
    Vector3 halfExtents{0.0f};
    /// Sphere and capsule.
    float radius = 0.0f;
    /// Capsule: ends of its core segment (equal for a capsule no taller than its width).
    Vector3 segmentA{0.0f};
    Vector3 segmentB{0.0f};
    Aabb bounds;

    static WorldShape Box(const Vector3& center, const glm::mat3& axes, const Vector3& halfExtents);
    static WorldShape Sphere(const Vector3& center, float radius);
    static WorldShape Capsule(const Vector3& a, const Vector3& b, float radius);

    /// True when the two volumes overlap or touch (exact separating-axis test for two boxes).
    static bool Overlaps(const WorldShape& a, const WorldShape& b);
    /// Distance along the unit `direction` at which a ray from `origin` enters the volume, with the surface
    /// normal there; false when it misses or starts inside.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                 Vector3& normal) const;
    /// The point of the volume nearest to `p` (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;
    /// The smallest box along the shape's own axes that holds it.
    OrientedBox EnclosingBox() const;
};

}  // namespace platform
