/*
 * Adds a moving ring, held and released colours and a one-time steering hint to the basic stick. A
 * touch places the ring, takes hold and then hands over to the inherited drag code; steering keys
 * take hold without moving the ring.
 */
#include "player/floating_joystick.h"

#include "platform/engine.h"
#include "platform/statics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using namespace platform;

Event<FloatingJoystick> FloatingJoystick::OnJoystickTouched;

TOYSHOP_STATIC_RESET({ FloatingJoystick::OnJoystickTouched.Clear(); });

void FloatingJoystick::Initialise() {
    // The base must run first: it sets `background_`, from which the resting place is read below.
    Joystick::Initialise();
    isJoysticActive = false;
    isTutorialDisplayed_ = false;
    Paint(backgroundDisableColor, handleDisableColor);
    if (background_) defaultAnchoredPosition_ = background_->anchoredPosition;
    canDrag = true;
}

void FloatingJoystick::Paint(const Color& backgroundColor, const Color& handleColor) {
    if (backgroundImage) backgroundImage->color = backgroundColor;
    if (handleImage) handleImage->color = handleColor;
}

void FloatingJoystick::TakeHold() {
    if (!isTutorialDisplayed_) {
        isTutorialDisplayed_ = true;
        Engine& engine = gameObject().engine();
        if (tutorialAnimator) engine.Destroy(*tutorialAnimator);
        if (pointerGameObject) engine.Destroy(*pointerGameObject);
        // Cleared because the objects are destroyed; the flag above keeps this block to the first
        // hold.
        tutorialAnimator = nullptr;
        pointerGameObject = nullptr;
    }
    Paint(backgroundActiveColor, handleActiveColor);
    isJoysticActive = true;
    OnJoystickTouched.Invoke();
}

void FloatingJoystick::OnPointerDown(PointerEventData& eventData) {
    pointerDown_ = true;
    keyboardActive_ = false;
    // Touch positions are in screen pixels, so the limit is scaled: at a scale factor of 0.5 it
    // lies at 425 pixels.
    const float followMaxY = RING_FOLLOW_MAX_Y * (canvas_ ? canvas_->scaleFactor() : 1.0f);
    if (background_ && eventData.position.y <= followMaxY)
        background_->anchoredPosition = background_->AnchoredPositionAt(eventData.position);
    // The order matters: the ring has moved, so OnDrag measures from its new centre, and OnDrag
    // ignores a stick that is not yet active.
    TakeHold();
    if (canDrag) OnDrag(eventData);
}

void FloatingJoystick::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    // HideAndResetInput may already have released the stick while the finger was down.
    if (!isJoysticActive) return;
    isJoysticActive = false;
    ResetInput();
}

void FloatingJoystick::ResetInput() {
    Joystick::ResetInput();
    Paint(backgroundDisableColor, handleDisableColor);
    if (background_) background_->anchoredPosition = defaultAnchoredPosition_;
}
