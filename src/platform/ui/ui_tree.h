#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/screen.h"

namespace platform {

class Canvas;
class Graphic;

/// One graphic to draw, in draw order, with everything the renderer needs worked out.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    /// Overlay canvases: screen pixels, origin bottom-left. World-space canvases: the canvas plane in
    /// its own units (map (x, y, 0) through the canvas root's Transform to reach the world).
    Rect rect;
    /// Own units → output units per axis (font size × unitScale.y is the text height to draw).
    Vector2 unitScale{1.0f};
    /// Product of the canvas groups above (multiply the graphic's colour alpha by it).
    float alpha = 1.0f;
    /// Whether a pointer over `rect` stops at this graphic.
    bool raycastable = false;
    /// Whether controls here respond (canvas groups' interactable).
    bool interactable = true;
    /// Nesting depth below the root canvas (0 = on the root object).
    int depth = 0;
};

/// Walks the UI model the way it is drawn. Draw order: root canvases by sorting order (then creation
/// order); inside a canvas, depth first in hierarchy order — a parent before its children, earlier
/// siblings before later ones, so later siblings are on top. Inactive objects, disabled graphics and
/// disabled nested canvases are left out with their subtrees. Layout groups run as the walk reaches them.
///
/// How the renderer draws a frame:
///     for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
///         items.clear();
///         UITree::CollectDrawList(*canvas, items);
///         for (const UIDrawItem& item : items) draw item.graphic (Image or Text) in item.rect with
///             colour × item.alpha — overlay canvases over the 3-D view, world-space ones in it.
///     }
class UITree {
public:
    /// Appends the graphics of `root`'s tree in draw order.
    static void CollectDrawList(Canvas& root, std::vector<UIDrawItem>& out);
    /// The topmost graphic of any overlay canvas that accepts a pointer at the screen point, or null.
    /// Later-drawn graphics win; graphics that are no raycast target, lie under a canvas group that
    /// does not block raycasts, or under a disabled GraphicRaycaster, are passed through.
    static Graphic* Raycast(const Vector2& screenPoint);
    /// Every accepting graphic under the point, topmost first (for tools and tests).
    static std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);
};

}  // namespace platform
