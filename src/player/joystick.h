#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/ui/pointer_handlers.h"

namespace platform {
class Canvas;
class Image;
class RectTransform;
}  // namespace platform

/// The on-screen stick: a ring (`background`) with a knob (`handle`) inside the joystick's own
/// rectangle. Pointer input inside that rectangle becomes a 2-vector of length ≤ 1, with a dead zone,
/// a handle range and optional snapping of each axis to −1, 0 or 1. On the desktop, WASD and the arrow
/// keys steer it too, as if a finger held the knob in that direction (a finger wins over the keys).
class Joystick : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IDragHandler,
                 public platform::IPointerUpHandler {
public:
    /// How far the knob may travel, as a fraction of the stick radius.
    float handleRange = 1.0f;
    /// Input magnitude at or below which the input is zero.
    float deadZone = 0.0f;
    bool snapX = false;
    bool snapY = false;
    platform::Image* backgroundImage = nullptr;
    platform::Image* handleImage = nullptr;
    /// WASD / arrow keys steer the stick (the desktop addition); off for a stick only fingers drive.
    bool keyboardSteering = true;

    /// (input.x, input.y, 0).
    platform::Vector3 Input() const { return {input.x, input.y, 0.0f}; }
    /// The input laid on the ground plane: x sideways, z forward.
    platform::Vector3 FormatInput() const { return {input.x, 0.0f, input.y}; }
    /// input.x, snapped when snapX is set.
    float Horizontal() const;
    /// input.y, snapped when snapY is set.
    float Vertical() const;
    platform::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    /// A finger (or the steering keys) holds the stick.
    bool IsJoysticActive() const { return isJoysticActive; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);
    bool SnapX() const { return snapX; }
    void SetSnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool value) { snapY = value; }
    bool CanDrag() const { return canDrag; }
    void SetCanDrag(bool value) { canDrag = value; }

    /// Takes the rectangles and the canvas and centres the knob; called by the HUD.
    virtual void Initialise();
    void OnPointerDown(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnPointerUp(platform::PointerEventData& eventData) override;
    /// Input zero, knob centred.
    virtual void ResetInput();
    /// Resets the input, then hides the whole stick.
    void DisableJoystick();
    /// Resets the input, then shows the whole stick.
    void EnableJoystick();
    /// Marks the stick released and resets the input; it stays visible.
    void HideAndResetInput();
    /// Paints both images fully transparent black.
    void MakeTransparent();

    void OnApplicationPause(bool paused) override;
    void OnEnable() override;
    void OnDisable() override;

    platform::RectTransform* background() const { return background_; }
    platform::RectTransform* handle() const { return handle_; }
    platform::RectTransform* baseRect() const { return baseRect_; }
    platform::Canvas* canvas() const { return canvas_; }

    /// Dead zone and unit clamp: zero at or below `deadZone`, scaled to length 1 beyond 1.
    static platform::Vector2 ApplyDeadZone(const platform::Vector2& raw, float deadZone);
    /// Snaps `value` (one axis of `input`) to −1, 0 or 1: each axis has 45° dead sectors around the other.
    static float SnapFloat(const platform::Vector2& input, float value, bool horizontalAxis);

protected:
    /// Keyboard steering has just begun (the floating stick reacts as to a touch).
    virtual void OnKeyboardSteeringStarted() {}
    /// The stick radius per axis in canvas units.
    platform::Vector2 Radius() const;
    /// Sets input and knob from a raw input in radius units.
    void SetInputFromRaw(const platform::Vector2& raw);

    platform::RectTransform* background_ = nullptr;
    platform::RectTransform* handle_ = nullptr;
    platform::RectTransform* baseRect_ = nullptr;
    platform::Canvas* canvas_ = nullptr;
    platform::Vector2 input{0.0f, 0.0f};
    bool isJoysticActive = false;
    bool canDrag = false;
    /// A finger is down on the stick (as opposed to the keys steering it).
    bool pointerDown_ = false;
    bool keyboardActive_ = false;

private:
    void OnKeyboardStep();
    platform::Subscription inputListener_;
};
