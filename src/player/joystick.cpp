/*
 * Turns touches and steering keys into one input vector and moves the knob to match. Both sources
 * pass through SetInputFromRaw, which applies the dead zone and the length limit; snapping happens
 * only when an axis is read. `isJoysticActive` says that the stick is held, while `pointerDown_`
 * and `keyboardActive_` say by what. Initialise must run before dragging works, as it finds the
 * ring and the canvas.
 */
#include "player/joystick.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_controller.h"

using namespace platform;

void Joystick::SetHandleRange(float value) {
    handleRange = std::abs(value);
}

void Joystick::SetDeadZone(float value) {
    deadZone = std::abs(value);
}

// Values above the dead zone are not rescaled: with a zone of 0.2, a length of 0.2 gives zero and
// 0.25 stays 0.25. A raw (3, 4) has length 5 and becomes (0.6, 0.8).
Vector2 Joystick::ApplyDeadZone(const Vector2& raw, float deadZone) {
    const float magnitude = glm::length(raw);
    if (!(magnitude > deadZone)) return {0.0f, 0.0f};  // also catches NaN
    if (magnitude > 1.0f) return raw / magnitude;
    return raw;
}

// Works on the angle from straight up, 0 to 180 degrees. For (0.3, 0.95) it is about 17.5, so the
// horizontal axis snaps to 0 and the vertical to 1; at 45 degrees both axes keep a full step.
float Joystick::SnapFloat(const Vector2& input, float value, bool horizontalAxis) {
    if (value == 0.0f) return value;
    float angle = 0.0f;
    const float lengths = glm::length(input);  // the up vector has length 1
    // The clamp keeps rounding from pushing the ratio past 1, where acos gives NaN.
    if (lengths >= 1e-15f) angle = std::acos(std::clamp(input.y / lengths, -1.0f, 1.0f)) * RAD2DEG;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (horizontalAxis) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float Joystick::Horizontal() const {
    return snapX ? SnapFloat(input, input.x, true) : input.x;
}

float Joystick::Vertical() const {
    return snapY ? SnapFloat(input, input.y, false) : input.y;
}

void Joystick::Initialise() {
    // The fields are public and can be set without the setters, so the sign is removed here too.
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    baseRect_ = GetComponent<RectTransform>();
    canvas_ = UIController::MainCanvas();
    // Outside the game's main canvas (a test stand, a tool) the canvas the stick sits in does as well.
    if (!canvas_)
        if (Canvas* own = GetComponentInParent<Canvas>()) canvas_ = own->rootCanvas();
    if (!canvas_) Log::Error("The Joystick is not placed inside a canvas");
    background_ = backgroundImage ? backgroundImage->rectTransform() : nullptr;
    handle_ = handleImage ? handleImage->rectTransform() : nullptr;
    if (background_) background_->pivot = {0.5f, 0.5f};
    if (handle_) {
        handle_->SetAnchors({0.5f, 0.5f});
        handle_->pivot = {0.5f, 0.5f};
        handle_->anchoredPosition = {0.0f, 0.0f};
    }
}

// A quarter of the ring's size: a ring 400 units wide gives a radius of 100, where input reaches
// full length.
Vector2 Joystick::Radius() const {
    return background_ ? background_->size() * 0.25f : Vector2{0.0f};
}

void Joystick::SetInputFromRaw(const Vector2& raw) {
    input = ApplyDeadZone(raw, deadZone);
    if (handle_) handle_->anchoredPosition = input * Radius() * handleRange;
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    pointerDown_ = true;
    keyboardActive_ = false;
    isJoysticActive = true;
    if (canDrag) OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (!isJoysticActive || !canDrag || !background_ || !canvas_) return;
    const Vector2 centre = background_->GetScreenPosition();
    const Vector2 radius = Radius();
    const float scale = canvas_->scaleFactor();
    // A ring without size cannot be measured against; better no input than an infinite one.
    if (radius.x <= 0.0f || radius.y <= 0.0f || scale <= 0.0f) {
        SetInputFromRaw({0.0f, 0.0f});
        return;
    }
    // The radius is converted to pixels to match the touch: at radius 100 and scale 0.5, a finger
    // 25 pixels right of the centre gives 0.5.
    SetInputFromRaw((eventData.position - centre) / (radius * scale));
}

void Joystick::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    isJoysticActive = false;
    ResetInput();
}

void Joystick::ResetInput() {
    input = {0.0f, 0.0f};
    if (handle_) handle_->anchoredPosition = {0.0f, 0.0f};
}

void Joystick::DisableJoystick() {
    ResetInput();
    gameObject().SetActive(false);
}

void Joystick::EnableJoystick() {
    ResetInput();
    gameObject().SetActive(true);
}

// Clearing the hold makes OnDrag ignore a finger that is still down until the stick is taken hold
// of again.
void Joystick::HideAndResetInput() {
    isJoysticActive = false;
    pointerDown_ = false;
    keyboardActive_ = false;
    ResetInput();
}

void Joystick::MakeTransparent() {
    for (Image* image : {backgroundImage, handleImage})
        if (image) image->color = Color::clear();
}

void Joystick::OnApplicationPause(bool paused) {
    if (paused) HideAndResetInput();
}

void Joystick::OnEnable() {
    inputListener_ = platform::Input::Current().OnInputStepDone.Subscribe([this] { OnKeyboardStep(); });
}

void Joystick::OnDisable() {
    inputListener_.Reset();
    // A hidden stick cannot be held: its release would never reach it.
    isJoysticActive = false;
    pointerDown_ = false;
    keyboardActive_ = false;
}

void Joystick::OnKeyboardStep() {
    // A finger has priority. OnPointerDown also clears `keyboardActive_`, so keys still pressed
    // after the finger lifts start a new hold.
    if (!keyboardSteering || pointerDown_) return;
    const Vector2 axis = platform::Input::SteeringAxis();
    if (axis.x != 0.0f || axis.y != 0.0f) {
        // The hook runs once per hold, not on each step while the keys stay down.
        if (!keyboardActive_) {
            keyboardActive_ = true;
            isJoysticActive = true;
            OnKeyboardSteeringStarted();
        }
        // Comes after the hook, so input is set on a stick that has already been taken hold of.
        SetInputFromRaw(axis);
    } else if (keyboardActive_) {
        HideAndResetInput();
    }
}
