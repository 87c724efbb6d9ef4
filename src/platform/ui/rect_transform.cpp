#include "platform/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {

float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float AnchorY(TextAnchor a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

namespace {

// The chain from the root of the UI tree (the topmost canvas, or the top of the hierarchy) down to
// `node`, root first.
std::vector<const Transform*> ChainTo(const Transform& node) {
    std::vector<const Transform*> chain;
    std::size_t topCanvas = 0;
    bool anyCanvas = false;
    for (const Transform* t = &node; t; t = t->parent()) {
        chain.push_back(t);
        if (t->gameObject().GetComponent<Canvas>()) {
            topCanvas = chain.size() - 1;
            anyCanvas = true;
        }
    }
    chain.resize(anyCanvas ? topCanvas + 1 : chain.size());
    return {chain.rbegin(), chain.rend()};
}

UIFrame FrameOf(const Transform& node) {
    const std::vector<const Transform*> chain = ChainTo(node);
    UIFrame frame = RectTransform::RootFrame(RectTransform::Of(chain.front()->gameObject()));
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // A layout group places its children first, so the frame below it is the laid-out one.
        if (auto* group = chain[i - 1]->gameObject().GetComponent<VerticalLayoutGroup>();
            group && group->enabled())
            group->ArrangeChildren({frame.localRect.width, frame.localRect.height});
        frame = RectTransform::ChildFrame(frame, RectTransform::Of(chain[i]->gameObject()),
                                          chain[i]->localScale());
    }
    return frame;
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    return object.GetComponent<RectTransform>();
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

UIFrame RectTransform::RootFrame(const RectTransform* root) {
    UIFrame frame;
    if (!root) return frame;
    const Canvas* canvas = root->gameObject().GetComponent<Canvas>();
    Vector2 size = root->sizeDelta;
    if (canvas && canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
        // An overlay covers the screen whatever its own anchors say; its corner is the canvas origin.
        const float s = canvas->scaleFactor();
        size = {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
        frame.pivotPosition = root->pivot * size;
    }
    frame.localRect = {-root->pivot.x * size.x, -root->pivot.y * size.y, size.x, size.y};
    frame.rect = {frame.pivotPosition.x + frame.localRect.x, frame.pivotPosition.y + frame.localRect.y,
                  size.x, size.y};
    return frame;
}

UIFrame RectTransform::ChildFrame(const UIFrame& parent, const RectTransform* child,
                                  const Vector3& childLocalScale) {
    // A node without a RectTransform passes its parent's rectangle through.
    Vector2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    if (child) {
        anchorMin = child->anchorMin;
        anchorMax = child->anchorMax;
        pivot = child->pivot;
        anchoredPosition = child->anchoredPosition;
        sizeDelta = child->sizeDelta;
    }
    const Vector2 parentMin{parent.localRect.x, parent.localRect.y};
    const Vector2 parentSize{parent.localRect.width, parent.localRect.height};
    const Vector2 lowerLeft = parentMin + anchorMin * parentSize;
    const Vector2 upperRight = parentMin + anchorMax * parentSize;
    const Vector2 size = (upperRight - lowerLeft) + sizeDelta;
    const Vector2 pivotInParent = lowerLeft + (upperRight - lowerLeft) * pivot + anchoredPosition;

    UIFrame frame;
    frame.scale = parent.scale * Vector2(childLocalScale.x, childLocalScale.y);
    frame.pivotPosition = parent.pivotPosition + parent.scale * pivotInParent;
    frame.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vector2 a = frame.pivotPosition + frame.scale * Vector2(frame.localRect.x, frame.localRect.y);
    const Vector2 b = a + frame.scale * size;
    frame.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return frame;
}

UIFrame RectTransform::ComputeFrame() const {
    return FrameOf(transform());
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float RectTransform::outputScale() const {
    const Canvas* canvas = rootCanvas();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

Rect RectTransform::GetScreenRect() const {
    const Rect r = ComputeFrame().rect;
    const float s = outputScale();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::GetScreenPosition() const {
    return ComputeFrame().pivotPosition * outputScale();
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    const UIFrame frame = ComputeFrame();
    if (frame.scale.x == 0.0f || frame.scale.y == 0.0f) return false;
    localPoint = (screenPoint / outputScale() - frame.pivotPosition) / frame.scale;
    return true;
}

Vector2 RectTransform::AnchoredPositionAt(const Vector2& screenPoint) const {
    const Transform* parent = transform().parent();
    if (!parent || rootCanvas() == GetComponent<Canvas>()) return anchoredPosition;
    const UIFrame frame = FrameOf(*parent);
    if (frame.scale.x == 0.0f || frame.scale.y == 0.0f) return anchoredPosition;
    const Vector2 inParent = (screenPoint / outputScale() - frame.pivotPosition) / frame.scale;
    const Vector2 parentMin{frame.localRect.x, frame.localRect.y};
    const Vector2 parentSize{frame.localRect.width, frame.localRect.height};
    const Vector2 lowerLeft = parentMin + anchorMin * parentSize;
    const Vector2 upperRight = parentMin + anchorMax * parentSize;
    return inParent - (lowerLeft + (upperRight - lowerLeft) * pivot);
}

}  // namespace platform
