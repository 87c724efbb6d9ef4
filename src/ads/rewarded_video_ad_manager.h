#pragma once

#include "ads/ad_format_manager.h"
#include "platform/event.h"

/// Rewarded videos: `completed` only when the viewer earned the reward before the close.
class RewardedVideoAdManager : public AdFormatManager {
public:
    RewardedVideoAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox);

    /// Shows the loaded video; with none loaded calls `failed` at once and starts a load.
    void Show(const std::string& placement, platform::SimpleCallback completed,
              platform::SimpleCallback failed);

protected:
    void HandlePaid(const platform::AdImpression& impression) override;
    void HandleDisplayFailed(const std::string& placement, const std::string& error) override;
    void HandleRewarded(const std::string& placement) override;
    void HandleClosed(const std::string& placement) override;
    std::string FirstDayEvent() const override { return "D0_RV_Imp"; }

private:
    platform::SimpleCallback completed_;
    platform::SimpleCallback failed_;
    bool rewarded_ = false;
};
