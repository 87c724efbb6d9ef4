/*
 * Converts points between world, viewport and screen pixels, and builds matrices and rays, from
 * the transform, the field of view and the screen size. Viewport space is the hub: the screen
 * versions only scale by the pixel size and pass on to the viewport ones. Nothing is cached, so
 * results follow the current transform and screen. Enabled cameras register in a file-local list,
 * from which main() picks.
 */
#include "platform/camera/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/statics.h"
#include "platform/transform.h"

namespace platform {

namespace {
std::vector<Camera*> liveCameras;

// Depths closer to zero than this are pushed out to it, so a point in the camera's plane gives huge but
// finite coordinates instead of infinities.
constexpr float MIN_DEPTH = 1e-6f;

float TanHalfFov(float fieldOfView) {
    // Keeps the angle off 0, where the tangent becomes a zero divisor, and off 180, where it blows
    // up. projectionMatrix clamps to the same limits, so points and matrices agree.
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return std::tan(fov * 0.5f * DEG2RAD);
}
}  // namespace

TOYSHOP_STATIC_RESET({ liveCameras.clear(); });

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}
int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Undoes the camera's placement in reverse order: the translation is taken back first, then
    // the rotation.
    return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Matrix4(1.0f), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // The projection divides by far minus near, so far is kept slightly beyond near.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1e-3f, 179.0f) * DEG2RAD, aspect(), nearPlane,
                                 farPlane);
}

Vector3 Camera::ViewToViewport(const Vector3& view) const {
    float depth = view.z;
    if (std::abs(depth) < MIN_DEPTH) depth = depth < 0.0f ? -MIN_DEPTH : MIN_DEPTH;
    const float tanHalf = TanHalfFov(fieldOfView);
    const float ndcX = view.x / (depth * tanHalf * aspect());
    // With a 60 degree lens the tangent is about 0.577, so at depth 10 half the picture is 5.77
    // units high; view y 5.77 gives 1 here and viewport y 1, the top edge.
    const float ndcY = view.y / (depth * tanHalf);
    // Hands back the true depth, not the one pushed out to MIN_DEPTH.
    return {0.5f + 0.5f * ndcX, 0.5f + 0.5f * ndcY, view.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    const Vector3 view = glm::inverse(t.rotation()) * (world - t.position());
    return ViewToViewport(view);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float tanHalf = TanHalfFov(fieldOfView);
    const float depth = viewport.z;
    // Reverses ViewToViewport: 0..1 becomes -1..1, scaled by the picture's half size at that
    // depth. At depth 0 every viewport point lands on the camera's position.
    const Vector3 view{(viewport.x * 2.0f - 1.0f) * depth * tanHalf * aspect(),
                       (viewport.y * 2.0f - 1.0f) * depth * tanHalf, depth};
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const float tanHalf = TanHalfFov(fieldOfView);
    const Vector3 viewDir{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect(),
                          (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f};
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    Ray ray;
    // viewDir has depth 1, so scaling it by the near distance puts the origin on the near plane
    // even for slanted rays. Normalising first would leave it short of the plane away from the
    // centre.
    ray.origin = t.position() + rotation * (viewDir * std::max(nearClipPlane, 0.0f));
    ray.direction = Normalized(rotation * viewDir);
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
    // The list is in enabling order, so among several tagged cameras the one enabled earliest
    // wins.
    for (Camera* camera : liveCameras)
        if (camera->CompareTag(MAIN_CAMERA_TAG)) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return liveCameras;
}

void Camera::OnEnable() {
    // Keeps one entry per camera; a repeated call leaves its place in the order unchanged.
    if (std::find(liveCameras.begin(), liveCameras.end(), this) == liveCameras.end())
        liveCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(liveCameras, this);
}

Camera::~Camera() {
    // Covers destruction without a preceding OnDisable, which would leave a dangling pointer in
    // the list.
    std::erase(liveCameras, this);
}

}  // namespace platform
