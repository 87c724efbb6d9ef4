#pragma once

#include <string>

#include "render/ui_renderer.h"
#include "render/world_renderer.h"

struct ImFont;

namespace platform::render {

/// One drawn frame of the game: the 3-D world, the UI model over it and in it, and whatever dear-imgui
/// windows the app adds (overlay, ad card) on top. Owns the dear-imgui context and the fonts; the front end
/// owns the window and feeds dear-imgui its display size and input (its platform backend).
///
///     renderer.Init(error);            // then the front end starts its dear-imgui platform backend
///     frontEnd.NewFrame();             // display size, time step, input
///     renderer.BeginFrame();
///     renderer.DrawScene(width, height, pixelScale, time);
///     ... ImGui windows ...
///     renderer.EndFrame();
class FrameRenderer {
public:
    FrameRenderer() = default;
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Creates the dear-imgui context with the fonts and sets up its GL renderer and the world renderer;
    /// needs a current GL 3.3 (or WebGL 2) context.
    bool Init(std::string& error);
    void Shutdown();

    /// For a front end without a dear-imgui platform backend: the display in its units, the framebuffer
    /// pixels per unit and the time since the last frame.
    static void SetDisplay(float width, float height, float pixelScale, float deltaSeconds);

    void BeginFrame();
    /// Draws the world into the `width` × `height` pixel framebuffer and paints the UI model (the overlay
    /// part is drawn by EndFrame); `pixelScale` is framebuffer pixels per dear-imgui display unit.
    void DrawScene(int width, int height, float pixelScale, float time);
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

}  // namespace platform::render
