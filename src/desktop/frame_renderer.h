#pragma once

#include <string>

#include "desktop/ui_renderer.h"
#include "desktop/world_renderer.h"

struct GLFWwindow;
struct ImFont;

namespace platform::desktop {

class Window;

/// One drawn frame of the game: the 3-D world, the UI model over it and in it, and whatever dear-imgui
/// windows the app adds (overlay, ad card) on top. Owns the dear-imgui context and the fonts.
///
///     renderer.BeginFrame();
///     renderer.DrawScene(window, time);
///     ... ImGui windows ...
///     renderer.EndFrame();
class FrameRenderer {
public:
    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Sets up dear-imgui on the window and the world renderer; needs the window's GL context current.
    bool Init(GLFWwindow* window, std::string& error);
    void Shutdown();

    void BeginFrame();
    /// Draws the world and paints the UI model (the overlay part is drawn by EndFrame).
    void DrawScene(const Window& window, float time);
    /// Renders the dear-imgui lists (UI overlay, tools) over the world.
    void EndFrame();

    const RenderStats& stats() const { return world_.stats(); }
    /// Draw calls of the last frame, dear-imgui's included.
    int drawCalls() const { return world_.stats().drawCalls + imguiDrawCalls_; }
    int uiItems() const { return ui_.itemCount(); }
    /// Triangles of the dear-imgui lists of the last frame (the screen overlay and tools).
    int overlayTriangles() const { return imguiTriangles_; }
    /// The renderer's own CPU work of the last frame in milliseconds: walking the scene into instance lists
    /// and painting the UI model (what is left is the GL driver's).
    float prepareMs() const { return world_.stats().gatherMs + ui_.buildMs(); }
    /// The UI model's part of prepareMs (both the overlay and the world-space canvases).
    float uiBuildMs() const { return ui_.buildMs(); }
    const CameraView& camera() const { return camera_; }
    /// Fonts: DejaVu Sans for the game's UI, and a small one for tools.
    ImFont* uiFont() const { return fonts_.regular; }
    ImFont* boldFont() const { return fonts_.bold; }
    ImFont* toolFont() const { return toolFont_; }

private:
    bool LoadFonts();

    WorldRenderer world_;
    UIRenderer ui_;
    UIFonts fonts_;
    ImFont* toolFont_ = nullptr;
    CameraView camera_;
    bool imgui_ = false;
    bool backends_ = false;
    int imguiDrawCalls_ = 0;
    int imguiTriangles_ = 0;
};

}  // namespace platform::desktop
