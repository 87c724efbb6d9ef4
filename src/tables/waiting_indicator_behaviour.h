#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/event.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace platform

/// The small circular sign above a spot where something happens after a short wait: its bar empties,
/// the callback runs once and the sign fades away.
class WaitingIndicatorBehaviour : public platform::Component {
public:
    /// A fill always lasts this long, whatever duration the caller asks for.
    static constexpr float FILL_TIME = 0.1f;
    /// Seconds of the fade in and the fade out.
    static constexpr float FADE_TIME = 0.4f;

    /// Fades the sign in and out.
    platform::CanvasGroup* canvasGroup = nullptr;
    /// The bar; its fill amount goes from 1 to 0.
    platform::Image* fillbarImage = nullptr;

    /// Starts (or restarts) a fill; a pending callback is replaced. `duration` is accepted for callers
    /// that pass their own wait, but the fill time stays FILL_TIME.
    void Initialise(float duration, platform::SimpleCallback completeCallback);
    /// Stops the fill without running its callback and fades the sign out.
    void Disable();
    /// A fill is running.
    bool IsActive() const { return isActive; }
    /// Progress of the running fill, 0 → 1.
    float State() const { return state; }

    void Update() override;

    /// Builds the sign's look on `root`: a small world-space canvas with a ring and the radial bar.
    static WaitingIndicatorBehaviour& Build(platform::GameObject& root);

private:
    bool isActive = false;
    float state = 0.0f;
    platform::SimpleCallback completeCallback;
    Velmora::TweenCasePtr fadeTweenCase;
};
