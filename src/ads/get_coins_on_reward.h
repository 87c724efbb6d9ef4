#pragma once

#include "platform/component.h"
#include "ui/modal_queue.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

/// The not-enough-money panel of the HUD: offered once per paying visit when the wallet runs dry on a
/// pad that allows skipping, it pays out the missing amount for one skip-it or a rewarded video. The
/// component sits on the panel object the HUD shows (its `notEnoughCoins`).
class GetCoinsOnReward : public platform::Component {
public:
    /// Money-pick-up bursts played on the player after a pay-out.
    static constexpr int PAYOUT_PARTICLE_BURSTS = 5000;

    /// The money offered.
    int requiredCash = 0;
    /// The panel's body, hidden when the offer is claimed.
    platform::GameObject* unlockPanel = nullptr;
    platform::Text* rewardCashText = nullptr;
    /// Offered already during this paying visit.
    bool isPanelShown = false;

    /// Offers `cash`; the panel's body is shown again in its turn among the HUD's panels.
    void Initialise(int cash);
    /// The panel's button: one skip-it, else a rewarded video; pays out on success.
    void ClaimAdReward();
    /// The panel's close button: the offer goes without paying.
    void Dismiss();
    /// The player left the pad: an offer still waiting for its turn is dropped (one up stays).
    void Withdraw();
    Modal& OfferModal() { return modal; }

    void Awake() override;
    void OnDestroy() override;

    /// The HUD's panel (the last one created), or none.
    static GetCoinsOnReward* Instance() { return instance; }
    static void ResetStatics() { instance = nullptr; }

private:
    void PayOut();
    void ShowBody();
    void HideBody();

    Modal modal{"NotEnoughMoney", [this] { ShowBody(); }};

    static GetCoinsOnReward* instance;
};
