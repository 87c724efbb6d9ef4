/*
 * Turns the root canvases into ImGui draw lists. Overlay canvases are painted straight into the
 * caller's list; the others get a list from a pool, plus a matrix that puts it back on the canvas
 * plane and a distance for sorting. The entries left in world_ point into that pool, so they hold
 * good only until the next Build resets the lists.
 */
#include "platform/desktop/ui_renderer.h"

#include <algorithm>
#include <chrono>

#include "platform/engine.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"

namespace platform::desktop {

// Holding the lists by unique_ptr keeps addresses handed out earlier in a Build valid while the
// pool grows.
ImDrawList& UIRenderer::WorldList(std::size_t index) {
    while (worldLists_.size() <= index) worldLists_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
    ImDrawList& list = *worldLists_[index];
    list._ResetForNewFrame();
    list.Flags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRect({-1e7f, -1e7f}, {1e7f, 1e7f});
    return list;
}

void UIRenderer::Build(ImDrawList& overlay, float pixelScale, const CameraView& camera, int framebufferWidth,
                       int framebufferHeight) {
    world_.clear();
    items_ = 0;
    if (!Engine::HasCurrent()) return;
    const auto started = std::chrono::steady_clock::now();
    const float s = pixelScale > 0.0f ? pixelScale : 1.0f;
    // With 1080 framebuffer pixels of height and a scale of 2, the origin lands at y 540 and a
    // canvas pixel covers 0.5 list units.
    const UIMapping overlayMap{{0.0f, static_cast<float>(framebufferHeight) / s}, 1.0f / s};
    const Matrix4 viewProj = camera.projection * camera.view;
    std::size_t worldIndex = 0;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        scratch_.clear();
        UITree::CollectDrawList(*canvas, scratch_);
        if (scratch_.empty()) continue;
        // Counted before the camera test below, so a world canvas behind the camera still adds to
        // items_.
        items_ += static_cast<int>(scratch_.size());
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
            for (const UIDrawItem& item : scratch_) painter_.Paint(overlay, item, overlayMap);
            continue;
        }
        // World space: paint in list units of about one pixel, so curves and text are tessellated for the
        // size they appear on screen, then map the list back onto the canvas plane.
        const Matrix4& toWorld = canvas->transform().localToWorldMatrix();
        const Vector3 origin{toWorld[3]};
        const Vector4 clip0 = viewProj * Vector4(origin, 1.0f);
        if (clip0.w <= 0.05f) continue;  // behind the camera
        const Vector4 clip1 = viewProj * Vector4(origin + Vector3(toWorld[0]), 1.0f);
        const Vector4 clip2 = viewProj * Vector4(origin + Vector3(toWorld[1]), 1.0f);
        // Normalised device coordinates run from -1 to 1, hence the half. An axis whose end is
        // behind the camera counts as 0, so the other axis decides.
        auto pixels = [&](const Vector4& a, const Vector4& b) {
            if (b.w <= 0.05f) return 0.0f;
            const Vector2 pa{a.x / a.w * 0.5f * framebufferWidth, a.y / a.w * 0.5f * framebufferHeight};
            const Vector2 pb{b.x / b.w * 0.5f * framebufferWidth, b.y / b.w * 0.5f * framebufferHeight};
            return glm::length(pb - pa);
        };
        // The lower bound keeps 1 / k finite below; the upper one limits the detail close up, so
        // 200 pixels per canvas unit still paints at 64.
        const float k = std::clamp(std::max(pixels(clip0, clip1), pixels(clip0, clip2)), 0.05f, 64.0f);
        ImDrawList& list = WorldList(worldIndex++);
        const UIMapping map{{0.0f, 0.0f}, k};
        for (const UIDrawItem& item : scratch_) painter_.Paint(list, item, map);
        WorldCanvasDraw draw;
        draw.list = &list;
        // Undoes the painting scale: with k at 50, list point (100, 100) becomes (2, -2) on the
        // canvas.
        draw.listToWorld = toWorld * glm::scale(Matrix4(1.0f), Vector3(1.0f / k, -1.0f / k, 1.0f));
        draw.distance = Distance(origin, camera.position);
        world_.push_back(draw);
    }
    buildMs_ = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace platform::desktop
