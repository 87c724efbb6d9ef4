#include "platform/physics/capsule_collider.h"

#include "platform/transform.h"

namespace platform {

WorldShape CapsuleCollider::WorldVolume() const {
    const Transform& t = transform();
    const Vector3 s = glm::abs(t.lossyScale());
    const int along = static_cast<int>(direction);
    // The caps stay round: the radius follows the larger of the two scales across the axis.
    const float r = std::abs(radius) * std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
    const float half = std::max(0.0f, std::abs(height) * s[along] * 0.5f - r);
    Vector3 axis(0.0f);
    axis[along] = 1.0f;
    const Vector3 c = t.TransformPoint(center);
    const Vector3 offset = t.rotation() * axis * half;
    return WorldShape::Capsule(c - offset, c + offset, r);
}

}  // namespace platform
