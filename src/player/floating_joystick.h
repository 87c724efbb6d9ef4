#pragma once

#include "platform/event.h"
#include "platform/math.h"
#include "player/joystick.h"

namespace platform {
class GameObject;
}

/// The HUD's stick: the ring jumps to where the finger lands (in the lower part of the screen), is
/// painted in "active" colours while held and goes back to its resting place and "disabled" colours
/// when released. The very first touch dismisses the steering hint for the rest of the run.
class FloatingJoystick : public Joystick {
public:
    /// Touches above this height (canvas units from the bottom: pixels of the 1080 x 1920 screen the HUD
    /// is laid out for) steer but leave the ring at its resting place, so the ring never covers the upper
    /// HUD. In units, the line stays at the same place on the HUD whatever the screen's pixel density.
    static constexpr float RING_FOLLOW_MAX_Y = 850.0f;

    platform::Color backgroundActiveColor = platform::Color::white();
    platform::Color backgroundDisableColor = platform::Color::white();
    platform::Color handleActiveColor = platform::Color::white();
    platform::Color handleDisableColor = platform::Color::white();
    /// The steering hint shown until the first touch.
    platform::GameObject* pointerGameObject = nullptr;
    /// What plays the hint animation (destroyed with the hint).
    platform::Component* tutorialAnimator = nullptr;

    /// Raised whenever a finger (or the steering keys) takes hold of the stick.
    static platform::Event<FloatingJoystick> OnJoystickTouched;

    /// The hint was dismissed by a touch.
    bool isTutorialDisplayed() const { return isTutorialDisplayed_; }
    /// Where the ring rests while released.
    platform::Vector2 defaultAnchoredPosition() const { return defaultAnchoredPosition_; }

    void Initialise() override;
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    /// Input zero, knob centred, disabled colours, ring back at its resting place.
    void ResetInput() override;

protected:
    void OnKeyboardSteeringStarted() override { TakeHold(); }

private:
    /// What every touch does besides placing the ring: hint, colours, active, event.
    void TakeHold();
    void Paint(const platform::Color& backgroundColor, const platform::Color& handleColor);

    bool isTutorialDisplayed_ = false;
    platform::Vector2 defaultAnchoredPosition_{0.0f, 0.0f};
};
