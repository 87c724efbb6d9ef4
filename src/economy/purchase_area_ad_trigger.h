#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

class IPurchaseObject;
class UIGame;

/// The volume beside a pad that opens on a rewarded ad: while active, the player stepping into it asks
/// the HUD for the zone ad button of the pad's object, and leaving it hides the button. Pooled with the
/// pads; the pad places, activates and binds it.
class PurchaseAreaAdTrigger : public platform::Component {
public:
    /// The object the pad unlocks.
    IPurchaseObject* purchaseObject = nullptr;
    /// The HUD that shows the zone ad button (found on Initialise when not set).
    UIGame* gameUI = nullptr;

    /// Raised when the player enters an active trigger: the HUD shows the zone ad button for the object.
    static platform::Event<PurchaseAreaAdTrigger, IPurchaseObject&> OnZoneAdButtonRequested;
    /// Raised when the player leaves an active trigger: the HUD hides the zone ad button.
    static platform::Event<PurchaseAreaAdTrigger, IPurchaseObject&> OnZoneAdButtonDismissed;

    /// Remembers the object and becomes active.
    void Initialise(IPurchaseObject* target);
    /// Switches the trigger on or off.
    void SetState(bool state);
    bool IsActive() const { return isActive; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    /// Radius of the trigger volume the template builds.
    static constexpr float TRIGGER_RADIUS = 3.0f;
    /// Builds the trigger's template on `root`: the trigger volume and this component.
    static PurchaseAreaAdTrigger& Build(platform::GameObject& root);

private:
    bool isActive = false;
};
