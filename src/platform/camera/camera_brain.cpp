/*
 * Turns the live virtual cameras into one pose per evaluation and writes it to this object's
 * transform and Camera. LateUpdate picks the clock and hands its delta to ManualUpdate, which
 * refreshes the candidates, notices a change of winner, starts or advances a blend and passes the
 * result to Apply. A blend runs from a pose frozen at the switch to a target read afresh each
 * time, so it still lands on a moving camera.
 */
#include "platform/camera/camera_brain.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace platform {

float CameraBlendDefinition::Evaluate(float elapsed) const {
    if (style == CameraBlendStyle::Cut || time <= 0.0f) return 1.0f;
    const float t = Clamp01(elapsed / time);
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::EaseInOut:
            // Smoothstep, flat at both ends: 0.5 s into a 2 s blend t is 0.25 and the weight
            // 0.0625 * 2.5 = 0.156.
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::HardIn:
            return t * t * t;
        case CameraBlendStyle::HardOut:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::Linear:
            return t;
    }
    return t;
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    const auto& live = VirtualCamera::AllLive();
    // Looks the pointer up by address without dereferencing it, so a camera that left the list
    // since the last update gives null.
    return std::find(live.begin(), live.end(), active_) != live.end() ? active_ : nullptr;
}

float CameraBrain::BlendWeight() const {
    return blending_ ? blend_.Evaluate(blendElapsed_) : 1.0f;
}

Camera* CameraBrain::OutputCamera() const {
    return GetComponent<Camera>();
}

void CameraBrain::OnEnable() {
    // Whatever happened while the brain was off, the next evaluation jumps instead of blending.
    cutNext_ = true;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::ManualUpdate(float deltaTime) {
    const auto& live = VirtualCamera::AllLive();
    // A virtual camera that was disabled or released is no longer in the live list; never touch it again.
    if (active_ && std::find(live.begin(), live.end(), active_) == live.end()) active_ = nullptr;

    for (VirtualCamera* camera : live) camera->UpdateState();
    VirtualCamera* next = VirtualCamera::HighestPriority();
    if (!next) {
        // The real camera keeps its last pose and cutNext_ stays as it was. With active_ null, the
        // next camera to appear counts as a change.
        active_ = nullptr;
        blending_ = false;
        return;
    }

    if (next != active_) {
        VirtualCamera* previous = active_;
        active_ = next;
        if (cutNext_ || defaultBlend.style == CameraBlendStyle::Cut || defaultBlend.time <= 0.0f) {
            blending_ = false;
        } else {
            blending_ = true;
            blendElapsed_ = 0.0f;
            // Copied, so editing defaultBlend mid-blend affects only later switches.
            blend_ = defaultBlend;
            // From the pose the real camera has now, which may be mid-blend or moved by hand.
            blendFrom_.position = transform().position();
            blendFrom_.rotation = transform().rotation();
            const Camera* camera = OutputCamera();
            blendFrom_.fieldOfView = camera ? camera->fieldOfView : current_.fieldOfView;
        }
        // Raised before Apply: unless a listener moves it, the real camera is still at its old
        // pose here, though active_ and blending_ already describe the new one.
        OnCameraActivated.Invoke(next, previous);
    } else if (cutNext_) {
        blending_ = false;
    }
    cutNext_ = false;

    const CameraState target = next->State();
    if (blending_) {
        blendElapsed_ += std::max(deltaTime, 0.0f);
        const float weight = blend_.Evaluate(blendElapsed_);
        // The finishing step applies the target itself rather than a blend at weight 1.
        if (blendElapsed_ >= blend_.time) blending_ = false;
        Apply(blending_ ? CameraState::Lerp(blendFrom_, target, weight) : target);
    } else {
        Apply(target);
    }
}

void CameraBrain::Apply(const CameraState& state) {
    current_ = state;
    transform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = OutputCamera()) camera->fieldOfView = state.fieldOfView;
}

}  // namespace platform
