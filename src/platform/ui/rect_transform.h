#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/screen.h"

namespace platform {

class Canvas;

/// Where text sits in its rectangle, and where a layout group packs its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Horizontal fraction (0 left, 0.5 centre, 1 right) of an anchor.
float AnchorX(TextAnchor a);
/// Vertical fraction (0 bottom, 0.5 middle, 1 top) of an anchor.
float AnchorY(TextAnchor a);

/// Where one UI element ends up: its rectangle in the units of its root canvas, plus the point its
/// pivot lands on and the scale accumulated from the Transforms above it (local scale of each node).
struct UIFrame {
    Rect rect;
    Vector2 pivotPosition{0.0f};
    Vector2 scale{1.0f};
    /// The element's own rectangle relative to its pivot, unscaled (what its children lay out in).
    Rect localRect;
};

/// The 2-D layout of a UI element, a component beside the object's Transform.
///
/// How it relates to the Transform: the Transform still owns the hierarchy — parent, children and
/// sibling order, which is also the draw order (later siblings draw on top) — and its local scale
/// (x, y) scales the element and everything under it about the element's pivot, so scale tweens work
/// on UI as they do on 3-D objects. The Transform's position and rotation are not used by UI below a
/// canvas: `anchoredPosition` is the position, and UI is never rotated. Only the root of a world-space
/// canvas is placed by its Transform (position, rotation and scale carry the canvas plane into the world).
///
/// Layout rules: the anchors are fractions of the parent's rectangle (min = lower-left, max =
/// upper-right); the element's size is the span between its anchors plus `sizeDelta`; its pivot sits at
/// `anchoredPosition` from the anchor reference point (the point between the anchors at the pivot's
/// fraction). A node between two UI elements that has no RectTransform passes its parent's rectangle
/// straight through. The root of a screen-overlay canvas always covers the whole screen.
///
/// Units: overlay canvases lay out in canvas units; a screen pixel is `scaleFactor` canvas units' worth
/// (GetScreenRect converts). World-space canvases lay out in their own plane units.
class RectTransform final : public platform::Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    /// The RectTransform of `object`, or null.
    static RectTransform* Of(const GameObject& object);

    /// Anchors both corners to one point of the parent (a fixed-size element).
    void SetAnchors(const Vector2& point) { anchorMin = anchorMax = point; }
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    /// Fills the parent exactly: anchors at its corners, no offsets.
    void Stretch();

    /// Layout of this element, computed from its chain of parents (layout groups above it run first).
    UIFrame ComputeFrame() const;
    /// Own rectangle relative to the pivot, in own units (unscaled).
    Rect rect() const { return ComputeFrame().localRect; }
    /// Own size in own units.
    Vector2 size() const {
        const Rect r = rect();
        return {r.width, r.height};
    }
    /// Rectangle on the screen in pixels (origin bottom-left) for overlay canvases; in the canvas plane
    /// for world-space canvases and elements outside any canvas.
    Rect GetScreenRect() const;
    /// The point the pivot lands on, in the same units as GetScreenRect.
    Vector2 GetScreenPosition() const;
    /// True when the screen point lies inside the element.
    bool ContainsScreenPoint(const Vector2& screenPoint) const {
        return GetScreenRect().Contains(screenPoint);
    }
    /// The screen point in own units relative to the pivot; false when the element has no extent.
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    /// The anchored position that puts this element's pivot on the screen point (its anchors, its
    /// parent and the scales above it taken into account).
    Vector2 AnchoredPositionAt(const Vector2& screenPoint) const;

    /// The canvas whose tree this element is in (the root canvas, not a nested one), or null.
    Canvas* rootCanvas() const;
    /// Canvas units → output units (screen pixels for overlay canvases, 1 otherwise).
    float outputScale() const;

    /// Frame of a child laid out in its parent's frame. Shared by the tree walk and ComputeFrame.
    static UIFrame ChildFrame(const UIFrame& parent, const RectTransform* child,
                              const Vector3& childLocalScale);
    /// Frame of the root element of a canvas (or of a tree that has no canvas).
    static UIFrame RootFrame(const RectTransform* root);
};

}  // namespace platform
