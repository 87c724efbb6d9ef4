/*
 * Reduces touches and the mouse to one pointer for platform::Input. The touch and mouse handlers
 * pass through Down, Move and Up, where finger_ names the holder: a touch id, MOUSE or NONE.
 * Events from another finger are dropped until the holder lifts or is cancelled.
 */
#include "web/touch_input.h"

#include "platform/engine.h"
#include "platform/input/input.h"

namespace platform::web {

// On a page 844 high with a ratio of 3, the point (100, 44) becomes (300, 2400).
void TouchInput::ToScreen(const PageGeometry& g, float x, float y, float& sx, float& sy) {
    const float k = g.pixelRatio > 0.0f ? g.pixelRatio : 1.0f;
    sx = x * k;
    sy = (g.cssHeight - y) * k;
}

bool TouchInput::Down(int finger, float x, float y) {
    // Noted before the refusals below, so an ignored press still counts for TakeFirstGesture.
    gesture_ = true;
    if (finger_ != NONE || blocked_ || !Engine::HasCurrent()) return false;
    finger_ = finger;
    float sx = 0, sy = 0;
    ToScreen(geometry_ ? geometry_() : PageGeometry{}, x, y, sx, sy);
    Input::PointerDown(sx, sy);
    return true;
}

void TouchInput::Move(int finger, float x, float y) {
    if (finger_ != finger || !Engine::HasCurrent()) return;
    float sx = 0, sy = 0;
    ToScreen(geometry_ ? geometry_() : PageGeometry{}, x, y, sx, sy);
    Input::PointerMove(sx, sy);
}

void TouchInput::Up(int finger, float x, float y) {
    if (finger_ != finger) return;
    // Freed before the engine check, so a lift with no engine running doesn't leave the pointer
    // held.
    finger_ = NONE;
    if (!Engine::HasCurrent()) return;
    float sx = 0, sy = 0;
    ToScreen(geometry_ ? geometry_() : PageGeometry{}, x, y, sx, sy);
    Input::PointerUp(sx, sy);
}

bool TouchInput::TouchStart(int id, float x, float y) {
    // Negative ids are refused because -1 and -2 are MOUSE and NONE.
    return id >= 0 && Down(id, x, y);
}

void TouchInput::TouchMove(int id, float x, float y) {
    if (id >= 0) Move(id, x, y);
}

void TouchInput::TouchEnd(int id, float x, float y, bool cancelled) {
    if (id < 0 || finger_ != id) return;
    if (!cancelled) {
        Up(id, x, y);
        return;
    }
    // A cancelled touch ends nowhere in particular: the stick lets go without a tap.
    finger_ = NONE;
    if (Engine::HasCurrent()) Input::ReleaseAll();
}

void TouchInput::MouseDown(int button, float x, float y) {
    if (button == 0) Down(MOUSE, x, y);
}

void TouchInput::MouseMove(float x, float y) {
    Move(MOUSE, x, y);
}

void TouchInput::MouseUp(int button, float x, float y) {
    if (button == 0) Up(MOUSE, x, y);
}

void TouchInput::SetBlocked(bool blocked) {
    // The real lift that follows finds finger_ at NONE and is ignored.
    if (blocked && !blocked_) CancelPress();
    blocked_ = blocked;
}

void TouchInput::CancelPress() {
    if (finger_ == NONE) return;
    finger_ = NONE;
    if (Engine::HasCurrent()) Input::ReleaseAll();
}

bool TouchInput::TakeFirstGesture() {
    const bool g = gesture_;
    gesture_ = false;
    return g;
}

}  // namespace platform::web
