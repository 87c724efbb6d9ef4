#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"

namespace platform {
class Collider;
class Image;
class RectTransform;
}  // namespace platform

/// The free skip-it ticket on the floor, offered once per installation: stepping on it opens the HUD's
/// ticket panel (which hands the ticket out) and the area goes away.
class SkipItAreaBehaviour : public platform::Component {
public:
    /// Preference set once the ticket was collected.
    static constexpr const char* SKIPIT_PICKED_ID = "skipIt_picked";

    platform::RectTransform* canvasRectTransform = nullptr;
    platform::Image* borderImage = nullptr;

    void Enable();
    /// Activates the area and grows it in (0.38 s), filling its border.
    void EnableWithAnimation();
    void Disable();
    /// Shrinks it away (0.5 s), then deactivates it.
    void DisableWithAnimation();
    /// The ticket was collected on this installation (the preference is there and not 0).
    static bool IsPicked();

    void OnTriggerEnter(platform::Collider& other) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();

    bool used = false;
    Velmora::TweenCasePtr scaleCase;
    Velmora::TweenCasePtr fillCase;
};
