/*
 * Translates GLFW callbacks into Input calls and a few counters. Attach stores the bridge in the
 * window's user pointer, from which each static callback recovers it. pressed_ marks a press the
 * game has accepted: moves and releases are forwarded only while it is set. Escapes, overlay
 * toggles and focus loss pile up until the matching Take call reads and clears them.
 */
#include "platform/desktop/input_bridge.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include "platform/input/input.h"

namespace platform::desktop {

namespace {

bool MapKey(int key, KeyCode& out) {
    switch (key) {
        case GLFW_KEY_W: out = KeyCode::W; return true;
        case GLFW_KEY_A: out = KeyCode::A; return true;
        case GLFW_KEY_S: out = KeyCode::S; return true;
        case GLFW_KEY_D: out = KeyCode::D; return true;
        case GLFW_KEY_UP: out = KeyCode::UpArrow; return true;
        case GLFW_KEY_DOWN: out = KeyCode::DownArrow; return true;
        case GLFW_KEY_LEFT: out = KeyCode::LeftArrow; return true;
        case GLFW_KEY_RIGHT: out = KeyCode::RightArrow; return true;
        case GLFW_KEY_SPACE: out = KeyCode::Space; return true;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: out = KeyCode::Return; return true;
        default: return false;
    }
}

// The context test has to come first, as GetIO needs a current ImGui context.
bool ImGuiWantsMouse() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }
// Tests text entry rather than general keyboard capture, so an overlay that merely has focus does
// not block steering.
bool ImGuiWantsKeyboard() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput; }

}  // namespace

InputBridge* InputBridge::From(GLFWwindow* window) { return static_cast<InputBridge*>(glfwGetWindowUserPointer(window)); }

void InputBridge::Attach(GLFWwindow* window) {
    window_ = window;
    // The window keeps this raw address, so the bridge must neither move nor be destroyed while
    // callbacks can still arrive.
    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetKeyCallback(window, OnKey);
    glfwSetWindowFocusCallback(window, OnFocus);
}

void InputBridge::ToScreen(double x, double y, float& sx, float& sy) const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // Window units and pixels differ on high-density displays. In an 800x600 window with a
    // 1600x1200 framebuffer, the cursor at (100, 50) becomes (200, 1100). A zero window size falls
    // back to a scale of 1.
    const double kx = ww > 0 ? static_cast<double>(fw) / ww : 1.0, ky = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    sx = static_cast<float>(x * kx);
    sy = static_cast<float>((wh - y) * ky);
}

void InputBridge::OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    InputBridge* self = From(window);
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    float sx = 0, sy = 0;
    self->ToScreen(x, y, sx, sy);
    if (action == GLFW_PRESS) {
        // Only presses are held back; a drag begun in the game still gets its release when it ends
        // over the overlay.
        if (ImGuiWantsMouse()) return;
        self->pressed_ = true;
        Input::PointerDown(sx, sy);
    } else if (action == GLFW_RELEASE && self->pressed_) {
        self->pressed_ = false;
        Input::PointerUp(sx, sy);
    }
}

void InputBridge::OnCursor(GLFWwindow* window, double x, double y) {
    InputBridge* self = From(window);
    if (!self || !self->pressed_) return;
    float sx = 0, sy = 0;
    self->ToScreen(x, y, sx, sy);
    Input::PointerMove(sx, sy);
}

void InputBridge::OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    InputBridge* self = From(window);
    // Auto-repeat is dropped, so holding Esc or F1 counts once.
    if (!self || action == GLFW_REPEAT) return;
    if (key == GLFW_KEY_ESCAPE) {
        if (action == GLFW_PRESS) ++self->escapes_;
        return;
    }
    if (key == GLFW_KEY_F1) {
        if (action == GLFW_PRESS) ++self->toggles_;
        return;
    }
    KeyCode code;
    if (!MapKey(key, code)) return;
    // Text entry blocks presses but not releases, so a key held when typing starts does not stay
    // down.
    if (action == GLFW_PRESS && !ImGuiWantsKeyboard()) Input::KeyDown(code);
    else if (action == GLFW_RELEASE) Input::KeyUp(code);
}

void InputBridge::OnFocus(GLFWwindow* window, int focused) {
    InputBridge* self = From(window);
    if (!self || focused) return;
    self->focusLost_ = true;
    // Cleared so that the button-up that may follow is not sent as a second release.
    self->pressed_ = false;
    Input::ReleaseAll();
}

int InputBridge::TakeEscapes() {
    const int n = escapes_;
    escapes_ = 0;
    return n;
}

int InputBridge::TakeOverlayToggles() {
    const int n = toggles_;
    toggles_ = 0;
    return n;
}

bool InputBridge::TakeFocusLost() {
    const bool lost = focusLost_;
    focusLost_ = false;
    return lost;
}

void InputBridge::CancelPress() {
    if (!pressed_) return;
    // The finger may still be on the button; its later moves and release are ignored until a new
    // press is accepted.
    pressed_ = false;
    Input::ReleaseAll();
}

}  // namespace platform::desktop
