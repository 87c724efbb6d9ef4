#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

/// Space kept free inside a layout group's edges.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

/// Stacks its active children from the top down. It sets their anchors (top-left), position and,
/// on the axes it controls, size. The layout is applied whenever the tree is walked (drawing,
/// pointer hits) or a child's frame is computed, so it is never stale.
///
/// Sizes of controlled axes: each child gets its minimum, then up to its preferred size as space
/// allows, then a share of what is left by its flexible weight; across, a flexible child spans the
/// width and others take their preferred width. A child's sizes come from its LayoutElement; values
/// it does not set (or a child without one) count as 0. Forcing expansion gives every child a flexible
/// weight of at least 1. On an axis it does not control, a child keeps its current size.
/// Inactive children and those whose LayoutElement ignores layout are left where they are.
class VerticalLayoutGroup final : public platform::Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    /// Lays the children out in this group's current rectangle.
    void ApplyLayout();
    /// Lays the children out in a rectangle of the given size (used by the tree walk, which knows it).
    void ArrangeChildren(const Vector2& ownSize);
};

}  // namespace platform
