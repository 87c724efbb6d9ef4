#pragma once

#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace platform::render {

/// Turns the state of every live Animator into a visible pose: a running character ("Run" on, its
/// "Speed" and playback speed setting the pace) bobs, leans and swings its arms; the "Hands" layer's
/// weight lifts the arms forward into a carry pose. Arms are the nodes below the animator whose names
/// contain "arm" or "hand"; each turns about its own origin (the shoulder). The pose only changes what
/// is drawn, never the transforms the game reads.
class AnimatorPoses {
public:
    /// Collects the animators of the current engine and works out their poses at `time` (real seconds).
    void Begin(float time);
    /// Whether any pose changes anything this frame (false: Adjust can be skipped).
    bool active() const { return !adjust_.empty(); }
    /// The world matrix to draw for a renderer on `node` whose world matrix is `world`.
    Matrix4 Adjust(const Transform& node, const Matrix4& world) const;
    /// Number of animators posed this frame.
    int count() const { return animators_; }

    /// The pose offsets of one animator, as numbers (for tests): bob height, lean and arm angles in degrees.
    struct Pose {
        float bob = 0.0f;
        float leanDegrees = 0.0f;
        float carryDegrees = 0.0f;
        float swingDegrees = 0.0f;
    };
    static Pose Evaluate(const Animator& animator, float time);

private:
    void CollectArms(Transform& node, std::vector<Transform*>& out) const;
    std::unordered_map<const Transform*, Matrix4> adjust_;
    int animators_ = 0;
};

}  // namespace platform::render
