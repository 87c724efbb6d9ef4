#pragma once

#include "ads/ad_format_manager.h"
#include "platform/event.h"

/// Interstitials: shows the loaded one, loads the next after each close, pauses app-open ads meanwhile.
class InterstitialAdManager : public AdFormatManager {
public:
    InterstitialAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox);

    /// Shows the loaded interstitial; false (and a load starts) when none is loaded.
    bool Show(const std::string& placement, platform::SimpleCallback closed);

protected:
    void HandlePaid(const platform::AdImpression& impression) override;
    void HandleDisplayFailed(const std::string& placement, const std::string& error) override;
    void HandleClosed(const std::string& placement) override;
    std::string FirstDayEvent() const override { return "D0_Inter_Imp"; }

private:
    void Finish();

    platform::SimpleCallback closed_;
};
