#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace platform

class DispenserBuilding;
class Joystick;
class LobbyMachine;

/// The refill pop-up over a lobby machine: it hangs over the machine on screen and, while the machine is
/// empty and the player stands near it, offers a refill for one skip-it (when the player owns one) or for a
/// rewarded video. Far from the player an empty machine offers nothing, so offers never pile up on screen.
class RepairPopupBehaviour : public platform::Component {
public:
    /// The machine served; found in the parents when unset.
    LobbyMachine* lobbyMachine = nullptr;
    platform::CanvasGroup* canvasGroup = nullptr;
    platform::GameObject* refillPanel = nullptr;
    platform::Button* refillRewardedAdBtn = nullptr;
    platform::Button* refillSkipItBtn = nullptr;
    platform::GameObject* repairPanel = nullptr;
    platform::Button* rewardedAdBtn = nullptr;
    platform::Button* skipItBtn = nullptr;
    /// Where the pop-up's pivot (the middle of its lower edge) stands from the point over the machine, in
    /// canvas units.
    platform::Vector2 offset{0.0f, 20.0f};
    /// The point over the followed position the pop-up hangs from: above the machine's top.
    platform::Vector3 worldOffset{0.0f, 7.0f, 0.0f};
    /// The player within this distance of the machine sees the offer.
    float showDistance = 10.0f;
    /// What the pop-up follows (the machine's node when unset).
    platform::Transform* worldTransform = nullptr;
    platform::Vector3 worldPos{0.0f};
    int repairCost = 0;
    DispenserBuilding* dispenser = nullptr;
    /// The HUD joystick shown again by Disable; may be absent.
    Joystick* joystick = nullptr;

    /// A machine was refilled through the pop-up.
    static platform::Event<RepairPopupBehaviour> OnRefill;

    /// Builds a pop-up for `machine` on the HUD page `page`: the refill panel with its skip-it and video
    /// buttons, hidden until the machine runs empty.
    static RepairPopupBehaviour& Create(platform::Transform& page, LobbyMachine& machine);

    /// Shows `cost` and stands at `position`, following `node` when one is given, `screenOffset` away.
    void Initialise(int cost, const platform::Vector3& position, platform::Transform* node,
                    const platform::Vector2& screenOffset);
    /// Spends one skip-it and refills the machine.
    void RefillWithSkipIt();
    /// Shows a rewarded video and refills the machine on its reward.
    void RefillWithVideo();
    /// Hides the pop-up at once and gives the joystick back.
    void Disable();
    /// The screen point the pop-up's pivot stood at when last placed (it is placed while it may show).
    platform::Vector2 ScreenPosition() const { return screenPosition; }
    /// The player stands within showDistance of the machine.
    bool PlayerIsNear() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Refill(const char* how);

    platform::Vector2 screenPosition{0.0f};
    Velmora::TweenCasePtr fadeCase;
};
