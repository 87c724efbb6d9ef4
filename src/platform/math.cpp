/*
 * Builds, reads back, compares and steps rotations, treating zero directions, parallel axes and
 * nearly equal rotations separately, where the plain formulas break down.
 */
#include "platform/math.h"

namespace platform::quat {

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 z = Normalized(forward);
    if (SqrMagnitude(z) == 0.0f) return identity;
    Vector3 x = glm::cross(up, z);
    // With `up` along `forward` the cross product vanishes, so another axis stands in: if both are
    // (0, 1, 0), +Z does.
    if (SqrMagnitude(x) < 1e-10f) x = glm::cross(std::abs(z.y) < 0.99f ? vec3::up : vec3::forward, z);
    x = Normalized(x);
    const Vector3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

Vector3 EulerAngles(const Quaternion& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz. Read the angles back from the rotated axes.
    const Vector3 f = q * vec3::forward;
    const Vector3 u = q * vec3::up;
    const Vector3 r = q * vec3::right;
    const float x = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float y, z;
    if (std::abs(f.y) < 0.9999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {  // looking straight up or down: fold the roll into the yaw
        y = std::atan2(-r.z, r.x);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0.0f ? deg + 360.0f : deg;
    };
    return {wrap(x * RAD2DEG), wrap(y * RAD2DEG), wrap(z * RAD2DEG)};
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value.
    const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Rotations less than about 0.16° apart count as equal, and RotateTowards then returns `to`
    // itself.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Rotations 90° apart with a limit of 30° give a step of 1/3.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace platform::quat
