#pragma once

#include "platform/camera/virtual_camera.h"
#include "platform/component.h"
#include "platform/event.h"

namespace platform {

class Camera;

/// The shape of a blend from one virtual camera to the next.
enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, HardIn, HardOut, Linear };

/// How the brain moves between virtual cameras: a style and a duration in seconds.
struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    /// Seconds; 0 cuts.
    float time = 2.0f;

    /// Blend weight (0 = all old camera, 1 = all new) at `elapsed` seconds.
    float Evaluate(float elapsed) const;
};

/// Sits on the real camera and, every LateUpdate, places it at the enabled virtual camera of highest
/// priority. When that camera changes, the real camera blends there from wherever it is now (a blend
/// that is interrupted starts the next one from the pose it reached). While the brain is disabled the
/// real camera is left alone; the first evaluation after it is enabled again cuts straight to the
/// winning camera, which is how a view is made to jump instead of blend.
class CameraBrain : public Component {
public:
    /// The blend used for every change of camera.
    CameraBlendDefinition defaultBlend;
    /// Blends run on real time instead of scaled game time.
    bool ignoreTimeScale = false;

    /// Raised when a new virtual camera takes over: (new, previous or none).
    Event<CameraBrain, VirtualCamera*, VirtualCamera*> OnCameraActivated;

    /// The virtual camera the brain is heading for (or resting on), or none.
    VirtualCamera* ActiveVirtualCamera() const;
    bool IsBlending() const { return blending_; }
    /// Weight of the current blend (1 when not blending).
    float BlendWeight() const;
    /// The pose the brain gave the real camera last.
    const CameraState& CurrentState() const { return current_; }
    /// The real camera driven by this brain (the Camera on this object), or none.
    Camera* OutputCamera() const;

    /// Evaluates the rig now instead of waiting for LateUpdate (after moving targets in a test or a cut).
    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(const CameraState& state);

    VirtualCamera* active_ = nullptr;
    bool cutNext_ = true;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    CameraBlendDefinition blend_;
    CameraState blendFrom_;
    CameraState current_;
};

}  // namespace platform
