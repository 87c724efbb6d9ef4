/*
 * Opens, queries and closes one GLFW window with its OpenGL context. Open starts GLFW, creates the
 * window and makes its context current on the calling thread; Close undoes this and also runs from
 * the destructor. GLFW reports errors through a callback into a file-wide string, which Open uses
 * to word its own error. The size queries and Swap hand the window straight to GLFW, so they need
 * a successful Open first.
 */
#include "desktop/window.h"

#include <GLFW/glfw3.h>

#include <string>

namespace platform::desktop {

namespace {
std::string lastGlfwError;
void OnGlfwError(int /*code*/, const char* description) {
    // GLFW owns the description and may reuse it after the callback, so the text is copied.
    lastGlfwError = description ? description : "unknown";
}
}  // namespace

Window::~Window() {
    Close();
}

bool Window::Open(const std::string& title, int width, int height, bool visible, std::string& error) {
    // Set before glfwInit so that a failure to start is described too.
    glfwSetErrorCallback(OnGlfwError);
    lastGlfwError.clear();
    if (!glfwInit()) {
        error = "no display to open a window on (" +
                (lastGlfwError.empty() ? std::string("GLFW failed to start") : lastGlfwError) + ")";
        return false;
    }
    initialised_ = true;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS grants a 3.3 core context only with this hint.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window_) {
        // Some software renderers refuse multisampling; try once more without it.
        glfwWindowHint(GLFW_SAMPLES, 0);
        window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    }
    if (!window_) {
        error = "cannot open an OpenGL 3.3 window (" +
                (lastGlfwError.empty() ? std::string("unknown reason") : lastGlfwError) + ")";
        Close();
        return false;
    }
    glfwMakeContextCurrent(window_);
    return true;
}

// Both members are reset, so a second call, such as the destructor's after an explicit Close, does
// nothing.
void Window::Close() {
    if (window_) glfwDestroyWindow(window_);
    window_ = nullptr;
    if (initialised_) glfwTerminate();
    initialised_ = false;
}

bool Window::shouldClose() const {
    return !window_ || glfwWindowShouldClose(window_);
}
void Window::SetVsync(bool on) {
    // Acts on the calling thread's current context, so it must follow Open.
    glfwSwapInterval(on ? 1 : 0);
}
void Window::FramebufferSize(int& width, int& height) const {
    glfwGetFramebufferSize(window_, &width, &height);
}
void Window::WindowSize(int& width, int& height) const {
    glfwGetWindowSize(window_, &width, &height);
}
bool Window::iconified() const {
    return window_ && glfwGetWindowAttrib(window_, GLFW_ICONIFIED);
}
int Window::RefreshRate() const {
    GLFWmonitor* monitor = window_ ? glfwGetWindowMonitor(window_) : nullptr;
    if (!monitor) monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

void Window::Swap() {
    glfwSwapBuffers(window_);
}

float Window::PixelScale() const {
    int fw = 0, fh = 0, ww = 0, wh = 0;
    FramebufferSize(fw, fh);
    WindowSize(ww, wh);
    // The width alone decides: 800 pixels over 400 units gives 2. A width of 0 gives 1 instead of
    // a division by zero.
    return ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
}

}  // namespace platform::desktop
