/*
 * Builds the collider's world-space ball; absolute values keep its size positive under a mirrored
 * scale or negative radius.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/transform.h"

namespace platform {

WorldShape SphereCollider::WorldVolume() const {
    const Transform& t = transform();
    const Vector3 s = glm::abs(t.lossyScale());
    return WorldShape::Sphere(t.TransformPoint(center), std::abs(radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace platform
