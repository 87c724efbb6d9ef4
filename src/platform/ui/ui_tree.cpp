/*
 * Flattens a canvas's objects into a list of graphics with final rectangles and inherited state,
 * and runs hit tests on that same list. Walk visits a parent before its children and siblings in
 * order, so the list runs back to front and the raycasts read it in reverse. Layout is settled on
 * the way down, each group arranging its children before their frames are computed.
 */
#include "platform/ui/ui_tree.h"

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {

namespace {

// What a node inherits from above. Walk takes it by value, so a change made at one node reaches
// its subtree but not its siblings.
struct WalkState {
    CanvasGroup::State group;
    bool raycasterOn = true;
    int depth = 0;
    float outputScale = 1.0f;
};

void Walk(const Transform& node, const UIFrame& frame, WalkState state, bool isRoot,
          std::vector<UIDrawItem>& out) {
    const GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    if (!isRoot)
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    // The nearest raycaster decides: an enabled one turns hits back on beneath a disabled one.
    if (const auto* raycaster = object.GetComponent<GraphicRaycaster>())
        state.raycasterOn = raycaster->enabled();
    // Combined before the graphics are listed, so a group also affects graphics on its own object.
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>())
        if (group->enabled()) state.group = group->Combine(state.group);

    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        UIDrawItem item;
        item.graphic = graphic;
        const float s = state.outputScale;
        // At an output scale of 2, a rectangle at (10, 20) sized 100 × 50 becomes (20, 40) sized
        // 200 × 100.
        item.rect = {frame.rect.x * s, frame.rect.y * s, frame.rect.width * s, frame.rect.height * s};
        item.unitScale = frame.scale * s;
        item.alpha = state.group.alpha;
        item.raycastable = graphic->raycastTarget && state.group.blocksRaycasts && state.raycasterOn;
        item.interactable = state.group.interactable;
        item.depth = state.depth;
        out.push_back(item);
    }

    // Must precede the loop below, whose child frames depend on where the group puts them. It gets
    // the unscaled size, the space children lay out in.
    if (auto* group = object.GetComponent<VerticalLayoutGroup>(); group && group->enabled())
        group->ArrangeChildren({frame.localRect.width, frame.localRect.height});

    WalkState below = state;
    ++below.depth;
    for (const Transform* child : node.children())
        Walk(*child,
             RectTransform::ChildFrame(frame, RectTransform::Of(child->gameObject()), child->localScale()),
             below, false, out);
}

}  // namespace

void UITree::CollectDrawList(Canvas& root, std::vector<UIDrawItem>& out) {
    WalkState state;
    state.outputScale = root.renderMode == RenderMode::ScreenSpaceOverlay ? root.scaleFactor() : 1.0f;
    Walk(root.transform(), RectTransform::RootFrame(RectTransform::Of(root.gameObject())), state, true, out);
}

// Lists hits front to back by reversing both the canvases and their items. World-space canvases
// are skipped because their rectangles are not in screen pixels.
std::vector<Graphic*> UITree::RaycastAll(const Vector2& screenPoint) {
    std::vector<Graphic*> hits;
    std::vector<UIDrawItem> items;
    const std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
        if ((*canvas)->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        // CollectDrawList appends, so without this the previous canvas's items would be tested
        // again.
        items.clear();
        CollectDrawList(**canvas, items);
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (item->raycastable && item->rect.Contains(screenPoint)) hits.push_back(item->graphic);
    }
    return hits;
}

// Same order as RaycastAll, but stops at the first hit, so canvases behind it are not walked.
Graphic* UITree::Raycast(const Vector2& screenPoint) {
    std::vector<UIDrawItem> items;
    const std::vector<Canvas*> roots = Canvas::RootCanvasesInDrawOrder();
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas) {
        if ((*canvas)->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        items.clear();
        CollectDrawList(**canvas, items);
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            if (item->raycastable && item->rect.Contains(screenPoint)) return item->graphic;
    }
    return nullptr;
}

}  // namespace platform
