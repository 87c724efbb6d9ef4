/*
 * Finds the topmost canvas above an element, works out its pixels per canvas unit and lists the
 * enabled roots for drawing. Enabling and disabling maintain a process-wide list, while root
 * status is found by walking the parents at query time, so re-parenting needs no bookkeeping here.
 * A nested canvas takes its scale from the root's settings, not its own.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/statics.h"

namespace platform {

namespace {
// Enabled canvases in the order they were enabled; the roots are picked out when asked.
std::vector<Canvas*> enabledCanvases;
}  // namespace

TOYSHOP_STATIC_RESET({ enabledCanvases.clear(); });

float Canvas::ScaleFactorFor(float screenWidth, float screenHeight) const {
    // Guards the divisions and logarithms below; a non-positive size gives a neutral scale of 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    // Matching in log space keeps a half-way mix fair between a wide and a tall screen.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1080x1920 reference, a 2160x1920 screen gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    return root->ScaleFactorFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas());
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Does not stop at the nearest canvas: each one found higher up replaces the last.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : enabledCanvases)
        if (c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->instanceId() < b->instanceId();
    });
    return roots;
}

void Canvas::OnEnable() {
    enabledCanvases.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(enabledCanvases, this);
}

}  // namespace platform
