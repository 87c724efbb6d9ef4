/*
 * Turns GLFW window events into calls on platform::Input. The callbacks recover the bridge from
 * the window's user pointer and hand over raw codes; the handlers drop what is blocked or claimed
 * by dear-imgui, convert the cursor to framebuffer pixels and pass on the rest. The pointer
 * handlers share pressed_, so a move or release is forwarded only after a press that was. Escape,
 * F1 and focus loss are recorded until a Take call reads and clears them.
 */
#include "desktop/input_bridge.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include "platform/engine.h"
#include "platform/input/input.h"

namespace platform::desktop {

namespace {

// Leaves `out` untouched for a key the game does not use, so test the result before reading it.
bool MapKey(int key, KeyCode& out) {
    switch (key) {
        case GLFW_KEY_W:
            out = KeyCode::W;
            return true;
        case GLFW_KEY_A:
            out = KeyCode::A;
            return true;
        case GLFW_KEY_S:
            out = KeyCode::S;
            return true;
        case GLFW_KEY_D:
            out = KeyCode::D;
            return true;
        case GLFW_KEY_UP:
            out = KeyCode::UpArrow;
            return true;
        case GLFW_KEY_DOWN:
            out = KeyCode::DownArrow;
            return true;
        case GLFW_KEY_LEFT:
            out = KeyCode::LeftArrow;
            return true;
        case GLFW_KEY_RIGHT:
            out = KeyCode::RightArrow;
            return true;
        case GLFW_KEY_SPACE:
            out = KeyCode::Space;
            return true;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            out = KeyCode::Return;
            return true;
        default:
            return false;
    }
}

// The context test comes first because GetIO needs a current context; with no overlay running the
// answer is false.
bool ImGuiWantsMouse() {
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}
// Asks for WantTextInput, not WantCaptureKeyboard, so keys are withheld while text is being typed
// and not whenever an overlay window has the focus.
bool ImGuiWantsKeyboard() {
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
}

InputBridge* From(GLFWwindow* window) {
    return static_cast<InputBridge*>(glfwGetWindowUserPointer(window));
}

}  // namespace

void InputBridge::Attach(GLFWwindow* window) {
    // GLFW takes plain function pointers, so the lambdas below capture nothing and find the bridge
    // only through this pointer. The bridge must stay at this address while events can arrive.
    glfwSetWindowUserPointer(window, this);
    geometry_ = [window] {
        WindowGeometry g;
        glfwGetWindowSize(window, &g.windowWidth, &g.windowHeight);
        glfwGetFramebufferSize(window, &g.framebufferWidth, &g.framebufferHeight);
        return g;
    };
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int /*mods*/) {
        double x = 0, y = 0;
        // The button callback carries no position, so the cursor is queried here.
        glfwGetCursorPos(w, &x, &y);
        if (InputBridge* self = From(w)) self->OnMouseButton(button, action, x, y);
    });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        if (InputBridge* self = From(w)) self->OnCursorMoved(x, y);
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
        if (InputBridge* self = From(w)) self->OnKey(key, action);
    });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        if (InputBridge* self = From(w)) self->OnFocusChanged(focused != 0);
    });
}

// Flips y in window units, then scales each axis. With a 400x800 window on an 800x1600
// framebuffer, (100, 200) gives sx = 100 * 2 = 200 and sy = (800 - 200) * 2 = 1200. A window size
// of 0 uses factor 1 instead of dividing by zero.
void InputBridge::ToScreen(const WindowGeometry& g, double x, double y, float& sx, float& sy) {
    const double kx = g.windowWidth > 0 ? static_cast<double>(g.framebufferWidth) / g.windowWidth : 1.0;
    const double ky = g.windowHeight > 0 ? static_cast<double>(g.framebufferHeight) / g.windowHeight : 1.0;
    sx = static_cast<float>(x * kx);
    sy = static_cast<float>((g.windowHeight - y) * ky);
}

void InputBridge::OnMouseButton(int button, int action, double x, double y) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || !Engine::HasCurrent()) return;
    float sx = 0, sy = 0;
    ToScreen(geometry_ ? geometry_() : WindowGeometry{}, x, y, sx, sy);
    if (action == GLFW_PRESS) {
        // The overlay is asked only at press time, so a drag begun in the game goes on even when
        // the cursor crosses an overlay window.
        if (blocked_ || pressed_ || ImGuiWantsMouse()) return;
        pressed_ = true;
        Input::PointerDown(sx, sy);
    } else if (action == GLFW_RELEASE && pressed_) {
        pressed_ = false;
        Input::PointerUp(sx, sy);
    }
}

void InputBridge::OnCursorMoved(double x, double y) {
    if (!pressed_ || !Engine::HasCurrent()) return;
    float sx = 0, sy = 0;
    ToScreen(geometry_ ? geometry_() : WindowGeometry{}, x, y, sx, sy);
    Input::PointerMove(sx, sy);
}

void InputBridge::OnKey(int key, int action) {
    if (action == GLFW_REPEAT) return;
    if (key == GLFW_KEY_ESCAPE) {
        if (action == GLFW_PRESS) ++escapes_;
        return;
    }
    if (key == GLFW_KEY_F1) {
        if (action == GLFW_PRESS) ++toggles_;
        return;
    }
    KeyCode code;
    if (!MapKey(key, code) || !Engine::HasCurrent()) return;
    // Only the press is filtered. A release passes even while blocked or typing, so a key that
    // went down earlier does not stay held.
    if (action == GLFW_PRESS && !blocked_ && !ImGuiWantsKeyboard())
        Input::KeyDown(code);
    else if (action == GLFW_RELEASE)
        Input::KeyUp(code);
}

void InputBridge::OnFocusChanged(bool focused) {
    if (focused) return;
    focusLost_ = true;
    // Cleared along with the release, so a button-up arriving later is not forwarded as a second
    // one.
    pressed_ = false;
    if (Engine::HasCurrent()) Input::ReleaseAll();
}

void InputBridge::SetBlocked(bool blocked) {
    // Only the change from unblocked to blocked releases input; repeating the same value has no
    // further effect.
    if (blocked && !blocked_) {
        pressed_ = false;
        if (Engine::HasCurrent()) Input::ReleaseAll();
    }
    blocked_ = blocked;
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

// Does nothing without a held press, even if keys are down. PointerUp would need a position, which
// this call does not have.
void InputBridge::CancelPress() {
    if (!pressed_) return;
    pressed_ = false;
    if (Engine::HasCurrent()) Input::ReleaseAll();
}

}  // namespace platform::desktop
