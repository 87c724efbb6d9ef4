#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "ui/modal_queue.h"

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform

class Level;

/// The card a returning player finds: "Welcome back: +N", the money the shop's hired workers and cashiers
/// earned while the game was closed (OfflineEarnings, from the save's last exit). "Collect" takes it; the
/// video button doubles it with a rewarded video (a video that fails still pays it once). Offered once per
/// start, when the level is up, among the HUD's panels.
class WelcomeBackPanel : public platform::Component {
public:
    static constexpr const char* DOUBLE_PLACEMENT = "Welcome Back 2X";

    /// Builds the card (hidden) under `parent` and returns it.
    static WelcomeBackPanel& Build(platform::Transform& parent);

    void Start() override;
    void OnDestroy() override;

    /// Works out what the staff earned since the save's last exit and offers it when there is any.
    void Offer(const Level& level);
    /// The money on offer (0 once taken or when there was none).
    int Amount() const { return amount_; }
    /// Takes the money, `multiple` times over, and closes the card.
    void Collect(int multiple);
    /// Asks for the rewarded video that doubles it.
    void CollectDouble();

    Modal& WelcomeBackModal() { return modal_; }

    platform::GameObject* card = nullptr;
    platform::Text* title = nullptr;
    platform::Button* collectButton = nullptr;
    platform::Button* doubleButton = nullptr;

private:
    void Show();

    int amount_ = 0;
    bool offered_ = false;
    platform::Subscription levelListener_;
    Modal modal_{"WelcomeBack", [this] { Show(); }};
};
