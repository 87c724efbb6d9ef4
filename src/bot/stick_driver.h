#pragma once

#include "platform/math.h"

namespace platform {
class Camera;
}

class FloatingJoystick;

/// A thumb on the HUD's floating stick: presses where the ring rests and drags the knob towards the
/// wanted running direction, the way a person would. Events are queued with platform::Input and take
/// effect in the next frame's input step.
class StickDriver {
public:
    /// How far past the ring's radius the thumb drags, so the knob sits at full deflection.
    static constexpr float OVERDRAG = 1.25f;

    /// Runs the player along `worldDirection` (on the ground; its length does not matter).
    void Steer(const platform::Vector3& playerPosition, const platform::Vector3& worldDirection);
    /// Lifts the thumb (nothing when it is not down).
    void Release();
    /// The thumb is down.
    bool held() const { return held_; }
    /// Frames the thumb has been down without the stick taking hold (something covers it).
    int unansweredFrames() const { return unansweredFrames_; }

    /// The stick input (x right, y up, unit length) that runs the player from `from` along
    /// `direction` as the camera shows it: the target's screen offset, with the camera's
    /// foreshortening of the ground undone so the stick points where the player will really go.
    /// Without a camera the stick's axes are the world's x and z.
    static platform::Vector2 StickFor(const platform::Camera* camera, const platform::Vector3& from,
                                      const platform::Vector3& direction);

private:
    bool held_ = false;
    int unansweredFrames_ = 0;
    FloatingJoystick* stick_ = nullptr;
    platform::Vector2 centre_{0.0f};
};
