#include "platform/ui/rect_transform.h"

#include <array>
#include <cmath>
#include <typeinfo>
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

// One node of the chain from the root of a UI tree down to an element, with the parts a layout reads.
struct ChainNode {
    const Transform* transform;
    const RectTransform* rect;
    VerticalLayoutGroup* group;
};

// The chain from the root of the UI tree (the topmost canvas, or the top of the hierarchy) down to an
// element, found in one walk up with one look at each node's components. Most chains are a handful of
// nodes deep; they live on the stack, and only a deeper one takes the heap.
class Chain {
public:
    explicit Chain(const Transform& node) {
        std::size_t top = 0;
        bool anyCanvas = false;
        for (const Transform* t = &node; t; t = t->parent()) {
            ChainNode entry{t, nullptr, nullptr};
            Canvas* canvas = nullptr;
            for (const auto& c : t->gameObject().components()) {
                const std::type_info& type = typeid(*c);
                if (type == typeid(RectTransform)) {
                    if (!entry.rect) entry.rect = static_cast<const RectTransform*>(c.get());
                } else if (type == typeid(Canvas)) {
                    if (!canvas) canvas = static_cast<Canvas*>(c.get());
                } else if (type == typeid(VerticalLayoutGroup)) {
                    if (!entry.group) entry.group = static_cast<VerticalLayoutGroup*>(c.get());
                }
            }
            if (canvas) {
                top = count_;
                anyCanvas = true;
                rootCanvas = canvas;
            }
            Push(entry);
        }
        if (anyCanvas) count_ = top + 1;
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    /// Nodes root first: 0 is the root, size() - 1 the element.
    std::size_t size() const { return count_; }
    const ChainNode& operator[](std::size_t i) const {
        const std::size_t at = count_ - 1 - i;
        return at < INLINE ? inline_[at] : overflow_[at - INLINE];
    }

    /// The frame of the node at `last` (the element itself unless asked for one of its parents).
    UIFrame FrameAt(std::size_t last) const {
        const ChainNode& root = (*this)[0];
        UIFrame frame = RectTransform::RootFrame(root.rect);
        for (std::size_t i = 1; i <= last; ++i) {
            // A layout group places its children first, so the frame below it is the laid-out one.
            const ChainNode& above = (*this)[i - 1];
            if (above.group && above.group->enabled())
                above.group->ArrangeChildren({frame.localRect.width, frame.localRect.height});
            const ChainNode& node = (*this)[i];
            frame = RectTransform::ChildFrame(frame, node.rect, node.transform->localScale());
        }
        return frame;
    }
    UIFrame Frame() const { return FrameAt(count_ - 1); }
    /// Canvas units → output units (see RectTransform::outputScale).
    float OutputScale() const { return rootCanvas ? rootCanvas->scaleFactor() : 1.0f; }

    /// The topmost canvas above the element (itself included), or null.
    Canvas* rootCanvas = nullptr;

private:
    static constexpr std::size_t INLINE = 24;
    void Push(const ChainNode& entry) {
        if (count_ < INLINE)
            inline_[count_] = entry;
        else
            overflow_.push_back(entry);
        ++count_;
    }

    std::array<ChainNode, INLINE> inline_;
    std::vector<ChainNode> overflow_;
    std::size_t count_ = 0;
};

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    return object.GetComponent<RectTransform>();
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // With the anchors on the parent's corners, a zero offset and zero sizeDelta give exactly the
    // parent's size. The pivot is left as it was.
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
    return Chain(transform()).Frame();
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
    const Chain chain(transform());
    const Rect r = chain.Frame().rect;
    const float s = chain.OutputScale();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::GetScreenPosition() const {
    const Chain chain(transform());
    return chain.Frame().pivotPosition * chain.OutputScale();
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    const Chain chain(transform());
    const UIFrame frame = chain.Frame();
    if (frame.scale.x == 0.0f || frame.scale.y == 0.0f) return false;
    localPoint = (screenPoint / chain.OutputScale() - frame.pivotPosition) / frame.scale;
    return true;
}

Vector2 RectTransform::AnchoredPositionAt(const Vector2& screenPoint) const {
    if (!transform().parent()) return anchoredPosition;
    const Chain chain(transform());
    // The root of its canvas (or an element under no canvas at all) is not placed by its anchors.
    if (chain.rootCanvas == GetComponent<Canvas>()) return anchoredPosition;
    // The element is not the root, so the chain has its parent just above it, under the same root canvas.
    const UIFrame frame = chain.FrameAt(chain.size() - 2);
    if (frame.scale.x == 0.0f || frame.scale.y == 0.0f) return anchoredPosition;
    const Vector2 inParent = (screenPoint / chain.OutputScale() - frame.pivotPosition) / frame.scale;
    const Vector2 parentMin{frame.localRect.x, frame.localRect.y};
    const Vector2 parentSize{frame.localRect.width, frame.localRect.height};
    const Vector2 lowerLeft = parentMin + anchorMin * parentSize;
    const Vector2 upperRight = parentMin + anchorMax * parentSize;
    return inParent - (lowerLeft + (upperRight - lowerLeft) * pivot);
}

}  // namespace platform
