#include "render/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "render/thread_clock.h"

namespace platform::render {

namespace {

/// How a world direction at `origin` shows on screen (normalised device units, y up); zero behind the camera.
Vector2 ScreenDirection(const Matrix4& viewProj, const Vector3& origin, const Vector3& direction) {
    const Vector4 a = viewProj * Vector4(origin, 1.0f);
    const Vector4 b = viewProj * Vector4(origin + direction * 0.01f, 1.0f);
    if (a.w <= 1e-4f || b.w <= 1e-4f) return Vector2(0.0f);
    return Vector2(b.x / b.w - a.x / a.w, b.y / b.w - a.y / a.w);
}

/// A canvas whose normal is within about 25 degrees of vertical lies on the floor or a table top.
constexpr float FLAT_COSINE = 0.9f;

}  // namespace

Matrix4 UIRenderer::ReadableCanvasMatrix(const Matrix4& canvasToWorld, const CameraView& camera) {
    const Vector3 origin{canvasToWorld[3]};
    const Vector3 ax{canvasToWorld[0]}, ay{canvasToWorld[1]}, az{canvasToWorld[2]};
    const float sx = glm::length(ax), sy = glm::length(ay), sz = glm::length(az);
    if (sx < 1e-6f || sy < 1e-6f) return canvasToWorld;
    const Matrix4 viewProj = camera.projection * camera.view;
    Vector3 x = ax / sx, y = ay / sy;
    const Vector3 normal = glm::cross(x, y);
    if (glm::length(normal) < 1e-6f) return canvasToWorld;
    if (std::abs(glm::normalize(normal).y) >= FLAT_COSINE) {
        // Lying: the quarter turn whose up shows most upward on screen, then unmirrored if seen from below.
        const Vector3 ups[4] = {y, -x, -y, x};
        const Vector3 rights[4] = {x, y, -x, -y};
        int best = 0;
        float bestUp = -2.0f;
        for (int k = 0; k < 4; ++k) {
            const Vector2 d = ScreenDirection(viewProj, origin, ups[k]);
            const float len = glm::length(d);
            const float up = len > 1e-9f ? d.y / len : -2.0f;
            if (up > bestUp + 1e-4f) bestUp = up, best = k;
        }
        x = rights[best], y = ups[best];
        if (ScreenDirection(viewProj, origin, x).x < 0.0f) x = -x;
    } else {
        // Standing or leaning: square to the camera, its right and up the screen's.
        const Matrix4 toWorld = glm::inverse(camera.view);
        x = glm::normalize(Vector3(toWorld[0]));
        y = glm::normalize(Vector3(toWorld[1]));
        if (ScreenDirection(viewProj, origin, x).x < 0.0f) x = -x;
        if (ScreenDirection(viewProj, origin, y).y < 0.0f) y = -y;
    }
    Matrix4 out(1.0f);
    out[0] = Vector4(x * sx, 0.0f);
    out[1] = Vector4(y * sy, 0.0f);
    out[2] = Vector4(glm::normalize(glm::cross(x, y)) * (sz > 1e-6f ? sz : 1.0f), 0.0f);
    out[3] = Vector4(origin, 1.0f);
    return out;
}

ImDrawList& UIRenderer::WorldList(std::size_t index) {
    while (worldLists_.size() <= index)
        worldLists_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
    ImDrawList& list = *worldLists_[index];
    list._ResetForNewFrame();
    list.Flags =
        ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AllowVtxOffset;
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRect({-1e7f, -1e7f}, {1e7f, 1e7f});
    return list;
}

void UIRenderer::Build(ImDrawList& overlay, float pixelScale, const CameraView& camera, int framebufferWidth,
                       int framebufferHeight) {
    world_.clear();
    items_ = 0;
    if (!Engine::HasCurrent()) return;
    const double started = ThreadCpuMs();
    const float s = pixelScale > 0.0f ? pixelScale : 1.0f;
    const UIMapping overlayMap{{0.0f, static_cast<float>(framebufferHeight) / s}, 1.0f / s};
    const Matrix4 viewProj = camera.projection * camera.view;
    std::size_t worldIndex = 0;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        scratch_.clear();
        UITree::CollectDrawList(*canvas, scratch_);
        if (scratch_.empty()) continue;
        items_ += static_cast<int>(scratch_.size());
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
            for (const UIDrawItem& item : scratch_) painter_.Paint(overlay, item, overlayMap);
            continue;
        }
        // World space: paint in list units of about one pixel, so curves and text are tessellated for the
        // size they appear on screen, then map the list back onto the canvas plane.
        const Matrix4 toWorld = ReadableCanvasMatrix(canvas->transform().localToWorldMatrix(), camera);
        const Vector3 origin{toWorld[3]};
        const Vector4 clip0 = viewProj * Vector4(origin, 1.0f);
        if (clip0.w <= 0.05f) continue;  // behind the camera
        const Vector4 clip1 = viewProj * Vector4(origin + Vector3(toWorld[0]), 1.0f);
        const Vector4 clip2 = viewProj * Vector4(origin + Vector3(toWorld[1]), 1.0f);
        auto pixels = [&](const Vector4& a, const Vector4& b) {
            if (b.w <= 0.05f) return 0.0f;
            const Vector2 pa{a.x / a.w * 0.5f * framebufferWidth, a.y / a.w * 0.5f * framebufferHeight};
            const Vector2 pb{b.x / b.w * 0.5f * framebufferWidth, b.y / b.w * 0.5f * framebufferHeight};
            return glm::length(pb - pa);
        };
        const float k = std::clamp(std::max(pixels(clip0, clip1), pixels(clip0, clip2)), 0.05f, 64.0f);
        ImDrawList& list = WorldList(worldIndex++);
        const UIMapping map{{0.0f, 0.0f}, k};
        for (const UIDrawItem& item : scratch_) painter_.Paint(list, item, map);
        WorldCanvasDraw draw;
        draw.list = &list;
        draw.listToWorld = toWorld * glm::scale(Matrix4(1.0f), Vector3(1.0f / k, -1.0f / k, 1.0f));
        draw.distance = Distance(origin, camera.position);
        world_.push_back(draw);
    }
    buildMs_ = static_cast<float>(ThreadCpuMs() - started);
}

}  // namespace platform::render
