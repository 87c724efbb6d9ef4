#pragma once

#include "ads/ad_format_manager.h"
#include "platform/event.h"

/// Rewarded interstitials: `completed` after a close with the reward, `failed` after any other end.
class RewardedInterstitialAdManager : public AdFormatManager {
public:
    RewardedInterstitialAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox);

    /// Shows the loaded ad; with none loaded calls `failed` at once and starts a load.
    void Show(const std::string& placement, platform::SimpleCallback completed,
              platform::SimpleCallback failed);

protected:
    void HandleDisplayFailed(const std::string& placement, const std::string& error) override;
    void HandleRewarded(const std::string& placement) override;
    void HandleClosed(const std::string& placement) override;
    bool SendsAdImpression() const override { return false; }

private:
    void Finish(bool rewarded);

    platform::SimpleCallback completed_;
    platform::SimpleCallback failed_;
    bool rewarded_ = false;
};
