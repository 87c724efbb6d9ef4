#pragma once

#include <functional>
#include <utility>

struct GLFWwindow;

namespace platform::desktop {

/// The window's two sizes: mouse coordinates are in window units, the screen the game sees is in
/// framebuffer pixels (twice as many on a HiDPI screen).
struct WindowGeometry {
    int windowWidth = 1;
    int windowHeight = 1;
    int framebufferWidth = 1;
    int framebufferHeight = 1;
};

/// Feeds the window's mouse and keyboard to platform::Input: the left button is the one finger (press,
/// drag, release in screen pixels, origin bottom-left), WASD and the arrow keys steer, Space and Return
/// pass through. Esc and F1 are the window's own (pause, developer overlay) and are only counted here.
/// Pointer presses that land on the developer overlay or the ad card stay with them.
///
/// The GLFW callbacks only forward to the On… methods below, so the same path can be fed without a
/// window (GLFW's key, button and action codes, window coordinates with the origin top-left).
class InputBridge {
public:
    /// Installs the callbacks on `window` (before dear-imgui installs its own, which chain to these) and
    /// reads the window's sizes from it.
    void Attach(GLFWwindow* window);
    /// Where the window's sizes come from when there is no GLFW window (tests).
    void SetGeometrySource(std::function<WindowGeometry()> source) { geometry_ = std::move(source); }

    /// A mouse button went down or up with the cursor at (x, y) in window coordinates.
    void OnMouseButton(int button, int action, double x, double y);
    /// The cursor moved to (x, y) in window coordinates.
    void OnCursorMoved(double x, double y);
    /// A key went down, repeated or up.
    void OnKey(int key, int action);
    /// The window gained or lost the keyboard focus.
    void OnFocusChanged(bool focused);

    /// While blocked (the game paused), presses and steering keys are dropped instead of queued, so that
    /// nothing pressed on the pause card acts once the game plays on. Blocking releases what is held.
    void SetBlocked(bool blocked);
    bool blocked() const { return blocked_; }

    /// Esc presses since the last call.
    int TakeEscapes();
    /// F1 presses since the last call.
    int TakeOverlayToggles();
    /// Whether the window lost focus since the last call (held keys were released).
    bool TakeFocusLost();
    /// Ends a press the game holds (pausing, a card taking over).
    void CancelPress();
    bool pressed() const { return pressed_; }

    /// Window coordinates (origin top-left, window units) → screen pixels (origin bottom-left).
    static void ToScreen(const WindowGeometry& geometry, double x, double y, float& sx, float& sy);

private:
    std::function<WindowGeometry()> geometry_;
    bool pressed_ = false;
    bool blocked_ = false;
    int escapes_ = 0;
    int toggles_ = 0;
    bool focusLost_ = false;
};

}  // namespace platform::desktop
