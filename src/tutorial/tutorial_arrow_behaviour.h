#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/prefab.h"

/// The bouncing arrow that stands above a tutorial goal; a pooled object, returned by deactivating it.
class TutorialArrowBehaviour : public platform::Component {
public:
    /// The cone of the built-in template, in world units.
    static constexpr float CONE_HEIGHT = 2.0f;
    static constexpr float CONE_WIDTH = 1.4f;

    /// The built-in arrow template: a red cone pointing down, its tip at the object's origin.
    static platform::Prefab DefaultPrefab();

    /// Pops the arrow in: scale 0, then 1 over 0.4 s with a back-out ease.
    void Activate();
    /// Deactivates the arrow, which gives it back to its pool.
    void Disable();

private:
    Velmora::TweenCasePtr scaleTween;
};
