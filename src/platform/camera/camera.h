#pragma once

#include <vector>

#include "platform/camera/ray.h"
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

/// The real camera the game is seen through: a perspective lens on its object's transform.
///
/// Conventions (the desktop renderer uses these matrices as they are, so both sides agree):
/// - World: Y up, +Z forward, +X right; a left-handed frame, as math.h states.
/// - View space is left-handed too: the camera sits at the origin looking along +Z, +X to the right of
///   the picture, +Y up. worldToCameraMatrix() is the inverse of the camera's position and rotation
///   (scale ignored), so view z is the depth in front of the camera in world units.
/// - projectionMatrix() is a left-handed perspective with the vertical field of view in degrees and
///   clip z in [-w, w] (depth -1 at the near plane, +1 at the far plane), which is what OpenGL's
///   default depth range expects; clip w equals view z, so points behind the camera have w < 0.
/// - Screen points are pixels with the origin at the bottom-left of the screen, x to the right, y up,
///   z the view depth (negative behind the camera). Viewport points are the same in 0..1 units.
/// - A point behind the camera projects mirrored through the centre (x and y divided by a negative
///   depth) with a negative z, as engines usually do; callers test z > 0 for "in front".
/// - The aspect ratio is Screen::width() / Screen::height(): the camera always fills the screen.
class Camera : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    /// Distance of the near clipping plane.
    float nearClipPlane = 0.3f;
    /// Distance of the far clipping plane.
    float farClipPlane = 1000.0f;
    /// What the desktop clears the picture to.
    Color backgroundColor = Color::FromHex(0x87B5D9);

    /// Width over height of the screen.
    float aspect() const;
    /// The screen size the camera draws to, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to view space (see the conventions above).
    Matrix4 worldToCameraMatrix() const;
    /// View to clip space.
    Matrix4 projectionMatrix() const;
    /// projectionMatrix() × worldToCameraMatrix().
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// World point → pixels (origin bottom-left), z = depth in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// World point → viewport (0..1 across the screen), z = depth in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// Viewport point (x, y in 0..1, z = depth) → world point.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Screen point (pixels, z = depth) → world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the near plane through a screen pixel (z of the point is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* main();
    /// Every enabled camera on an active object, in the order they became so.
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    /// View-space point → viewport with depth; guards the division at depth 0.
    Vector3 ViewToViewport(const Vector3& view) const;
};

}  // namespace platform
