#pragma once

#include <imgui.h>

#include <memory>
#include <vector>

#include "platform/ui/ui_tree.h"
#include "render/ui_painter.h"
#include "render/world_renderer.h"

namespace platform::render {

/// Draws the UI model each frame: screen-overlay canvases into a dear-imgui draw list over the 3-D view,
/// world-space canvases into draw lists of their own that the world renderer places in the scene.
class UIRenderer {
public:
    void SetFonts(UIFonts fonts) { painter_.SetFonts(fonts); }

    /// Paints every root canvas of the current engine. `overlay` is in window units, `pixelScale`
    /// framebuffer pixels per window unit; call between ImGui::NewFrame and ImGui::Render.
    void Build(ImDrawList& overlay, float pixelScale, const CameraView& camera, int framebufferWidth,
               int framebufferHeight);

    /// The pose a world-space canvas is drawn in so a player can read it from `camera`: one lying flat (a
    /// pad's label) keeps its plane but turns by quarter turns until its text runs left to right and upright
    /// on screen; any other (a sign, a bubble) turns to face the camera. Position and scale are kept; the
    /// UI model itself is not touched.
    static Matrix4 ReadableCanvasMatrix(const Matrix4& canvasToWorld, const CameraView& camera);

    /// The world-space canvases painted by the last Build.
    const std::vector<WorldCanvasDraw>& worldCanvases() const { return world_; }
    /// Graphics painted by the last Build (overlay and world).
    int itemCount() const { return items_; }
    /// CPU milliseconds of this thread the last Build took.
    float buildMs() const { return buildMs_; }

private:
    ImDrawList& WorldList(std::size_t index);

    UIPainter painter_;
    std::vector<UIDrawItem> scratch_;
    std::vector<std::unique_ptr<ImDrawList>> worldLists_;
    std::vector<WorldCanvasDraw> world_;
    int items_ = 0;
    float buildMs_ = 0.0f;
};

}  // namespace platform::render
