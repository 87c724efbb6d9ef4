/*
 * Stacks a group's children into one column from the top down. ArrangeChildren gathers the
 * children that take part with their current sizes and limits, settles the heights, and only then
 * places them, because the starting offset depends on the sum of the heights. ApplyLayout runs the
 * same steps with the size of the group's own rectangle. The results go straight into the
 * children's RectTransforms, and nothing is kept between runs.
 */
#include "platform/ui/vertical_layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui/layout_element.h"

namespace platform {

namespace {

struct Sizes {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
};

// A negative size counts as not set and becomes 0, so it cannot shrink the sums.
float Set(float v) {
    return v >= 0.0f ? v : 0.0f;
}

}  // namespace

void VerticalLayoutGroup::ApplyLayout() {
    if (auto* own = GetComponent<RectTransform>()) ArrangeChildren(own->size());
}

void VerticalLayoutGroup::ArrangeChildren(const Vector2& ownSize) {
    struct Child {
        RectTransform* rect;
        Vector2 current;
        Sizes width, height;
    };
    std::vector<Child> children;
    for (Transform* t : transform().children()) {
        GameObject& object = t->gameObject();
        if (!object.activeSelf()) continue;
        RectTransform* rect = RectTransform::Of(object);
        if (!rect) continue;
        const LayoutElement* le = object.GetComponent<LayoutElement>();
        // A disabled element is treated like a missing one: the child stays in the column with
        // zero sizes, and its ignoreLayout is not read.
        if (le && !le->enabled()) le = nullptr;
        if (le && le->ignoreLayout) continue;
        // The current size is the anchor span times the group's size plus sizeDelta: anchors 0 to
        // 1 in a width of 400 with a sizeDelta of -20 give 380.
        Child c{rect, (rect->anchorMax - rect->anchorMin) * ownSize + rect->sizeDelta, {}, {}};
        if (le) {
            c.width = {Set(le->minWidth), Set(le->preferredWidth), Set(le->flexibleWidth)};
            c.height = {Set(le->minHeight), Set(le->preferredHeight), Set(le->flexibleHeight)};
        }
        // Keeps preferred at or above minimum, which the interpolation between the two relies on.
        c.width.preferred = std::max(c.width.preferred, c.width.min);
        c.height.preferred = std::max(c.height.preferred, c.height.min);
        if (childForceExpandWidth) c.width.flexible = std::max(c.width.flexible, 1.0f);
        if (childForceExpandHeight) c.height.flexible = std::max(c.height.flexible, 1.0f);
        children.push_back(c);
    }
    if (children.empty()) return;

    const float innerWidth = ownSize.x - padding.left - padding.right;
    const float innerHeight = ownSize.y - padding.top - padding.bottom;
    // The return on an empty list above keeps size() - 1 from wrapping around.
    const float gaps = spacing * static_cast<float>(children.size() - 1);

    std::vector<float> heights;
    heights.reserve(children.size());
    if (childControlHeight) {
        float sumMin = 0.0f, sumPreferred = 0.0f, sumFlexible = 0.0f;
        for (const Child& c : children) {
            sumMin += c.height.min;
            sumPreferred += c.height.preferred;
            sumFlexible += c.height.flexible;
        }
        const float available = innerHeight - gaps;
        // With minimums 50 and 100, preferred heights 100 and 200 and 225 available, t is 0.5 and
        // the heights are 75 and 150. Below the sum of minimums t stays 0 and the column
        // overflows.
        if (available < sumPreferred) {
            // Short of space: everyone gets the same share of the way from minimum to preferred.
            const float t =
                sumPreferred > sumMin ? Clamp01((available - sumMin) / (sumPreferred - sumMin)) : 0.0f;
            for (const Child& c : children)
                heights.push_back(LerpUnclamped(c.height.min, c.height.preferred, t));
        } else {
            const float extra = available - sumPreferred;
            // An extra 90 with weights 1 and 2 is split into 30 and 60.
            for (const Child& c : children)
                heights.push_back(c.height.preferred +
                                  (sumFlexible > 0.0f ? extra * c.height.flexible / sumFlexible : 0.0f));
        }
    } else {
        for (const Child& c : children) heights.push_back(c.current.y);
    }

    float used = gaps;
    for (float h : heights) used += h;
    // y is measured downward from the group's top edge. A column that is too tall starts at the
    // top padding whatever the alignment.
    float y = padding.top + std::max(0.0f, innerHeight - used) * (1.0f - AnchorY(childAlignment));

    for (std::size_t i = 0; i < children.size(); ++i) {
        const Child& c = children[i];
        float w = c.current.x;
        if (childControlWidth) {
            const float upper = c.width.flexible > 0.0f ? innerWidth : c.width.preferred;
            // The minimum wins over the inner width, so a child may stick out sideways.
            w = std::max(c.width.min, std::min(innerWidth, upper));
        }
        const float h = heights[i];
        const float x = padding.left + (innerWidth - w) * AnchorX(childAlignment);
        RectTransform& r = *c.rect;
        r.SetAnchors({0.0f, 1.0f});
        r.sizeDelta = {w, h};
        // The position is that of the pivot, with y pointing up: x 10, y 20, size 100 by 40 and a
        // centred pivot give (60, -40).
        r.anchoredPosition = {x + r.pivot.x * w, -(y + (1.0f - r.pivot.y) * h)};
        y += h + spacing;
    }
}

}  // namespace platform
