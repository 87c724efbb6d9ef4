#include "bot/stick_driver.h"

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "player/camera_controller.h"
#include "player/floating_joystick.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using platform::Vector2;
using platform::Vector3;

namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length <= 0.00001f ? Vector3(0.0f) : v / length;
}

Vector2 Normalised(Vector2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length <= 0.00001f ? Vector2(0.0f) : v / length;
}

FloatingJoystick* HudStick() {
    UIGame* page = UIController::GamePage();
    FloatingJoystick* stick = page ? page->Joystick() : nullptr;
    if (!stick || !stick->gameObject().activeInHierarchy() || !stick->background()) return nullptr;
    return stick;
}

}  // namespace

Vector2 StickDriver::StickFor(const platform::Camera* camera, const Vector3& from, const Vector3& direction) {
    const Vector3 wanted = Flat(direction);
    Vector3 forward = platform::vec3::forward;
    Vector3 right = platform::vec3::right;
    if (camera) {
        forward = Flat(camera->transform().forward());
        right = Flat(camera->transform().right());
    }
    // What the stick axes do on the ground, in the player's own terms: the fallback when the screen
    // cannot tell (no camera, the player behind it, a camera looking straight along the ground).
    const Vector2 direct = Normalised({glm::dot(wanted, right), glm::dot(wanted, forward)});
    if (!camera) return direct;
    const Vector3 s0 = camera->WorldToScreenPoint(from);
    const Vector3 sr = camera->WorldToScreenPoint(from + right);
    const Vector3 sf = camera->WorldToScreenPoint(from + forward);
    const Vector3 st = camera->WorldToScreenPoint(from + wanted);
    if (s0.z <= 0.0f || sr.z <= 0.0f || sf.z <= 0.0f || st.z <= 0.0f) return direct;
    // The stick's right and up as the screen shows them at the player; solve for the mix of the two
    // that lands on the target's screen offset.
    const Vector2 a{sr.x - s0.x, sr.y - s0.y};
    const Vector2 b{sf.x - s0.x, sf.y - s0.y};
    const Vector2 t{st.x - s0.x, st.y - s0.y};
    const float det = a.x * b.y - a.y * b.x;
    if (std::abs(det) < 1e-6f) return direct;
    const Vector2 mix{(t.x * b.y - t.y * b.x) / det, (a.x * t.y - a.y * t.x) / det};
    const Vector2 stick = Normalised(mix);
    return stick.x == 0.0f && stick.y == 0.0f ? direct : stick;
}

void StickDriver::Steer(const Vector3& playerPosition, const Vector3& worldDirection) {
    FloatingJoystick* stick = HudStick();
    if (!stick) {
        Release();
        return;
    }
    if (held_ && stick != stick_) Release();  // the HUD was rebuilt under the thumb
    const Vector2 input = StickFor(CameraController::MainCamera(), playerPosition, worldDirection);
    if (input.x == 0.0f && input.y == 0.0f) {
        Release();
        return;
    }
    const float scale = stick->canvas() ? stick->canvas()->scaleFactor() : 1.0f;
    const float radius = stick->background()->size().x * 0.25f * scale;
    if (!held_) {
        // The thumb lands on the ring where it rests; the ring stays put under it.
        centre_ = stick->background()->GetScreenPosition();
        stick_ = stick;
        platform::Input::PointerDown(centre_.x, centre_.y);
        held_ = true;
        unansweredFrames_ = 0;
    } else if (!stick->IsJoysticActive()) {
        ++unansweredFrames_;
    } else {
        unansweredFrames_ = 0;
    }
    const Vector2 at = centre_ + input * (radius * OVERDRAG);
    platform::Input::PointerMove(at.x, at.y);
}

void StickDriver::Release() {
    if (!held_) return;
    platform::Input::PointerUp(centre_.x, centre_.y);
    held_ = false;
    unansweredFrames_ = 0;
    stick_ = nullptr;
}
