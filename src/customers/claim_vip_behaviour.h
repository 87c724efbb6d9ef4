#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class VisitorBehaviour;

/// The HUD panel over a waiting VIP: collect the bill, or twice the bill for one SkipIt or a rewarded video.
/// It hangs over the VIP's head in the HUD's world layer and stays whole on the screen.
class ClaimVIPBehaviour : public platform::Component {
public:
    platform::GameObject* rewardedAdBtn = nullptr;
    platform::GameObject* skipItBtn = nullptr;
    platform::Text* amount = nullptr;
    /// Where the panel's pivot stands from the point over its anchor, in canvas units.
    platform::Vector2 offset{0.0f, 20.0f};
    /// The point over the anchor that the panel hangs from: above the VIP's head.
    platform::Vector3 worldOffset{0.0f, 6.5f, 0.0f};
    platform::CanvasGroup* canvasGroup = nullptr;

    VisitorBehaviour* visitor = nullptr;
    int billAmount = 0;
    platform::Vector3 worldPos{0.0f};
    platform::Transform* worldTransform = nullptr;

    /// Binds the panel to `visitor`'s bill at `worldPos_` (or following `worldTransform_` when given).
    void Initialise(int bill, const platform::Vector3& worldPos_, VisitorBehaviour* visitor_,
                    platform::Transform* worldTransform_);
    /// The plain collect button.
    void Claim();
    /// The bonus button: one SkipIt, else a rewarded video.
    void Claim5x();
    /// Pays `amountToAdd` into Money with its floating text and money bursts on the player.
    void AddMoney(int amountToAdd);
    /// Shows the panel with the bonus button that fits the SkipIt balance.
    void Show();
    void Hide();
    bool IsShown() const { return shown; }

    void LateUpdate() override;

private:
    bool shown = false;
    bool waitingForVideo = false;
};
