#pragma once

#include <string>

struct GLFWwindow;

namespace platform::desktop {

/// The game's window: GLFW with an OpenGL 3.3 core context, portrait by default, resizable.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window; false with `error` set to one line when there is no display or no GL 3.3.
    bool Open(const std::string& title, int width, int height, bool visible, std::string& error);
    void Close();

    GLFWwindow* handle() const { return window_; }
    bool shouldClose() const;
    void SetVsync(bool on);
    /// Size of the drawable surface in pixels.
    void FramebufferSize(int& width, int& height) const;
    /// Size in window units (mouse coordinates).
    void WindowSize(int& width, int& height) const;
    /// Framebuffer pixels per window unit (2 on a HiDPI screen).
    float PixelScale() const;
    bool iconified() const;
    /// Refresh rate of the display the window is on (the primary one unless it is full screen), in
    /// hertz; 60 when the display does not say.
    int RefreshRate() const;
    void Swap();

private:
    GLFWwindow* window_ = nullptr;
    bool initialised_ = false;
};

}  // namespace platform::desktop
