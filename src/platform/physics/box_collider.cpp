/*
 * Places the local box in the world; taking absolute values keeps half extents non-negative under
 * a mirrored scale.
 */
#include "platform/physics/box_collider.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/transform.h"

namespace platform {

WorldShape BoxCollider::WorldVolume() const {
    const Transform& t = transform();
    return WorldShape::Box(t.TransformPoint(center), glm::mat3_cast(t.rotation()),
                           glm::abs(size * t.lossyScale()) * 0.5f);
}

}  // namespace platform
