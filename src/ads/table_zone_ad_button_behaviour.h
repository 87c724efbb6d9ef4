#pragma once

#include "core/tween/tween_case.h"
#include "core/tween/tween_object_guard.h"
#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace platform

class IPurchaseObject;

/// The HUD's zone ad button: while the player stands by the pad of an object that opens on a rewarded ad,
/// it hangs over that object and buys it outright for one skip-it or a rewarded video. One button serves
/// every such pad; the pads' ad triggers ask the HUD to show and hide it.
class TableZoneAdButtonBehaviour : public platform::Component {
public:
    /// The point over the object that the button hangs from.
    static constexpr platform::Vector3 OFFSET_POSITION{0.0f, 9.0f, 3.0f};
    /// Extra x offset of that point in the zone with id 3.
    static constexpr float ZONE_3_EXTRA_X = 20.0f;
    static constexpr float SHOW_TIME = 0.3f;
    static constexpr float HIDE_TIME = 0.2f;

    platform::CanvasGroup* canvasGroup = nullptr;
    /// The video icon and the skip-it icon; the balance picks one when the button shows.
    platform::GameObject* rewardedAdObject = nullptr;
    platform::GameObject* skipItObject = nullptr;

    /// Binds the button to `target`, puts it over the object and fades it in.
    void Initialise(IPurchaseObject& target);
    /// Fades in with the icon that fits the balance; nothing when shown already.
    void Show();
    /// Fades out and goes; nothing when hidden already.
    void Hide();
    /// The button: one skip-it, else a rewarded video; on success the object is bought the next frame.
    void OnButtonClick();
    bool IsActive() const { return isActive; }
    /// The object the button is bound to, while it exists.
    IPurchaseObject* PurchaseObject() const {
        return purchaseObjectAlive.Exists() ? purchaseObject : nullptr;
    }

    /// Follows the object on screen; an object bought meanwhile (on its pad) takes the button away.
    void LateUpdate() override;
    void OnDestroy() override;

    /// Builds the button, hidden, under `layer` (the HUD's layer of UI over the world).
    static TableZoneAdButtonBehaviour& Build(platform::Transform& layer);

private:
    void Place();
    void Grant(IPurchaseObject& target);

    bool isActive = false;
    Velmora::TweenCasePtr fadeTweenCase;
    IPurchaseObject* purchaseObject = nullptr;
    // The object's scene object: the level may close while the HUD lives on.
    Velmora::TweenTarget purchaseObjectAlive;
    // Bumped by every Initialise: a video's late answer only buys what it was asked for.
    unsigned binding = 0;
};
