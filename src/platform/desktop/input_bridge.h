#pragma once

struct GLFWwindow;

namespace platform::desktop {

/// Feeds the window's mouse and keyboard to platform::Input: the left button is the one finger (press,
/// drag, release in screen pixels, origin bottom-left), WASD and the arrow keys steer, Space and Return
/// pass through. Esc and F1 are the window's own (pause, developer overlay) and are only counted here.
/// Pointer presses that land on the developer overlay or the ad card stay with them.
class InputBridge {
public:
    /// Installs the callbacks on `window` (before dear-imgui installs its own, which chain to these).
    void Attach(GLFWwindow* window);

    /// Esc presses since the last call.
    int TakeEscapes();
    /// F1 presses since the last call.
    int TakeOverlayToggles();
    /// Whether the window lost focus since the last call (held keys were released).
    bool TakeFocusLost();
    /// Ends a press the game holds (pausing, a card taking over).
    void CancelPress();
    bool pressed() const { return pressed_; }

private:
    static InputBridge* From(GLFWwindow* window);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnFocus(GLFWwindow* window, int focused);
    /// Window coordinates (origin top-left) → screen pixels (origin bottom-left).
    void ToScreen(double x, double y, float& sx, float& sy) const;

    GLFWwindow* window_ = nullptr;
    bool pressed_ = false;
    int escapes_ = 0;
    int toggles_ = 0;
    bool focusLost_ = false;
};

}  // namespace platform::desktop
