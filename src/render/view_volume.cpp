#include "render/view_volume.h"

#include <algorithm>

namespace platform::render {

ViewVolume ViewVolume::FromMatrix(const Matrix4& viewProj) {
    // Each clip plane is the last row of the matrix plus or minus another row.
    const auto row = [&viewProj](int i) {
        return Vector4(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
    };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    ViewVolume volume;
    volume.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vector4& p : volume.planes_) {
        const float length = glm::length(Vector3(p));
        if (length > 1e-12f) p /= length;
    }
    return volume;
}

bool ViewVolume::Intersects(const Vector3& centre, float radius) const {
    for (const Vector4& p : planes_)
        if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
    return true;
}

bool ViewVolume::IntersectsSwept(const Vector3& centre, float radius, const Vector3& direction,
                                 float length) const {
    // The swept sphere is convex: it misses the volume when both end spheres lie beyond the same plane.
    const Vector3 end = centre + direction * std::max(length, 0.0f);
    for (const Vector4& p : planes_) {
        const Vector3 n{p};
        if (glm::dot(n, centre) + p.w < -radius && glm::dot(n, end) + p.w < -radius) return false;
    }
    return true;
}

float ViewVolume::BoundingRadius(const Matrix4& model) {
    // The box's farthest corner from its centre is half the longest of its four diagonals.
    const Vector3 a{model[0]}, b{model[1]}, c{model[2]};
    const float d = std::max(std::max(glm::length(a + b + c), glm::length(a + b - c)),
                             std::max(glm::length(a - b + c), glm::length(-a + b + c)));
    return 0.5f * d;
}

}  // namespace platform::render
