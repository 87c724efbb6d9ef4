/*
 * Finds the alpha, interactable and blocksRaycasts values in force on an object. Effective
 * collects the enabled groups while walking up the parents, then folds them from the top down
 * through Combine.
 */
#include "platform/ui/canvas_group.h"

#include <vector>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {

CanvasGroup::State CanvasGroup::Combine(const State& inherited) const {
    if (ignoreParentGroups) return {alpha, interactable, blocksRaycasts};
    return {inherited.alpha * alpha, inherited.interactable && interactable,
            inherited.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& object) {
    // Gather upwards to the first group that ignores its parents (or the root canvas), apply downwards.
    std::vector<const CanvasGroup*> groups;
    const Transform* top = &object.transform();
    for (const Transform* t = top; t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            groups.push_back(g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
        // Tested after the groups on this object are gathered, so those on the root canvas itself
        // still count.
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    State state;
    // Two nested groups of alpha 0.5 fold as 1 * 0.5 * 0.5 = 0.25.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) state = (*it)->Combine(state);
    return state;
}

}  // namespace platform
