#pragma once

#include "platform/component.h"

namespace platform {

class GameObject;

/// Fades and locks a whole subtree of UI. Nested groups combine: alphas multiply, and the subtree is
/// interactable / blocks pointers only when every group above it says so — up to a group that
/// ignores its parents. A disabled CanvasGroup component has no effect.
class CanvasGroup : public platform::Component {
public:
    float alpha = 1.0f;
    /// Buttons and sliders below respond to pointers.
    bool interactable = true;
    /// Graphics below can be hit by the pointer at all (false lets pointers fall through).
    bool blocksRaycasts = true;
    /// Start afresh here instead of combining with the groups above.
    bool ignoreParentGroups = false;

    /// The combined effect of every group on `object` and above it.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// What the groups above (and on) `object` make of it, up to its root canvas.
    static State Effective(const GameObject& object);
    /// Folds this group into the state inherited from above.
    State Combine(const State& inherited) const;
};

}  // namespace platform
