#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

namespace platform {

/// World axes: Y is up, +Z is forward, +X is right (a person looking along +Z has +X on the right).
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// The two hold the very same bits: a value written back unchanged, where -0 and 0 (which arithmetic may
/// swap) still count as different.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

namespace vec3 {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
}  // namespace vec3

inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
inline float Magnitude(const Vector3& v) {
    return glm::length(v);
}
inline float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
/// Unit vector in the direction of `v`, or zero for a (near) zero vector.
inline Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}
/// Moves `current` toward `target` by at most `maxDelta`, never overshooting.
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
/// A whole float as an int; beyond the int range (where a plain cast is undefined and came out as
/// -2 147 483 648 for a reward of 2 147 483 647) the nearer end, and 0 for NaN.
inline int SaturatingInt(float whole) {
    if (std::isnan(whole)) return 0;
    if (static_cast<double>(whole) >= 2147483647.0) return std::numeric_limits<int>::max();
    if (static_cast<double>(whole) <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
/// Rounds to the nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4); saturates.
inline int RoundToInt(float v) {
    return SaturatingInt(std::nearbyint(v));
}
inline int FloorToInt(float v) {
    return SaturatingInt(std::floor(v));
}
inline int CeilToInt(float v) {
    return SaturatingInt(std::ceil(v));
}

namespace quat {
inline const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};
/// Rotation by Euler angles in degrees, applied about Z, then X, then Y.
inline Quaternion Euler(float x, float y, float z) {
    return glm::angleAxis(y * DEG2RAD, vec3::up) * glm::angleAxis(x * DEG2RAD, vec3::right) *
           glm::angleAxis(z * DEG2RAD, vec3::forward);
}
inline Quaternion Euler(const Vector3& e) {
    return Euler(e.x, e.y, e.z);
}
/// Rotation whose forward (+Z) points along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = vec3::up);
/// Euler angles in degrees (each in [0, 360)) of a rotation made by Euler().
Vector3 EulerAngles(const Quaternion& q);
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * DEG2RAD, Normalized(axis));
}
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}
/// Rotates `from` toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
}  // namespace quat

/// RGBA colour with components in 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB (opaque).
    static constexpr Color FromHex(unsigned rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace platform
