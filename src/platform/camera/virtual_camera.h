#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class VirtualCamera;

/// Where a camera is, where it looks and how wide it sees: what a virtual camera asks of the real one
/// and what the brain blends between.
struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;

    /// Position and field of view interpolated, rotation slerped; `t` is clamped to 0..1.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

/// A placement the real camera can take: follows a target at an offset, looks at another, with its own
/// lens. The CameraBrain drives the real camera to the enabled virtual camera of highest priority.
///
/// Placement rule, evaluated every frame by the brain and written back onto this object's transform
/// (so others can read a virtual camera's pose, e.g. its forward vector):
/// - with a follow target: position = target position + followOffset (world axes); else this
///   object's own position;
/// - with a look-at target: rotation looks from that position at the target's position + lookAtOffset;
///   else this object's own rotation.
/// Keep virtual cameras outside the real camera's subtree: they are placed in world space.
class VirtualCamera : public Component {
public:
    /// Higher wins; ties go to the camera that became live last.
    int priority = 10;
    /// Offset from the follow target, in world axes.
    Vector3 followOffset{0.0f, 10.0f, -10.0f};
    /// Offset added to the look-at target's position.
    Vector3 lookAtOffset{0.0f};
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;

    /// The node this camera moves with, or none.
    Transform* Follow() const { return follow_; }
    /// The node this camera aims at, or none.
    Transform* LookAt() const { return lookAt_; }
    /// Sets the follow target; the reference clears itself when the target's object is released.
    void SetFollow(Transform* target);
    /// Sets the look-at target; the reference clears itself when the target's object is released.
    void SetLookAt(Transform* target);

    /// The pose this camera asks for now (does not move anything).
    CameraState State() const;
    /// Computes State() and places this object's transform there. Called by the brain each frame.
    CameraState UpdateState();

    /// The enabled virtual cameras on active objects, in the order they became live.
    static const std::vector<VirtualCamera*>& AllLive();
    /// The live one with the highest priority (ties: the one that became live last), or none.
    static VirtualCamera* HighestPriority();

    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;

private:
    friend class CameraTargetLink;
    void Watch(Transform* target);
    void Unwatch(Transform* target);

    Transform* follow_ = nullptr;
    Transform* lookAt_ = nullptr;
    std::uint64_t liveOrder_ = 0;
};

/// Sits on an object some virtual camera follows or looks at and clears those references when the object
/// is released, so a camera never holds a dangling target. Added and removed by VirtualCamera.
class CameraTargetLink : public Component {
public:
    /// Clears `*slot` when `target`'s object is released, if `*slot` still points at `target` then
    /// (so a slot that moved on to another target is left alone). `slot` must outlive the target.
    static void Track(Transform* target, Transform** slot);

    ~CameraTargetLink() override;

private:
    friend class VirtualCamera;
    static CameraTargetLink& On(Transform& target);
    std::vector<VirtualCamera*> watchers_;
    std::vector<Transform**> slots_;
};

}  // namespace platform
