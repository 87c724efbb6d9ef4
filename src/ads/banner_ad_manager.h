#pragma once

#include "ads/ad_format_manager.h"

/// The banner: shown once loaded while it is wanted; hidden for app-open ads and shown again after them.
class BannerAdManager : public AdFormatManager {
public:
    BannerAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox);

    /// Wants the banner on screen as `request` says; loads it first when needed.
    void Show(const platform::BannerRequest& request);
    /// No banner until the next Show.
    void Hide();
    /// Takes the banner off the screen for a while (an app-open ad) without forgetting it is wanted.
    void Suspend();
    /// Puts a suspended banner back.
    void Resume();
    /// Shows the wanted banner again with its last request (after the networks start).
    void Refresh() {
        if (wanted_) Show(request_);
    }
    bool IsWanted() const { return wanted_; }
    bool IsShowing() const;

protected:
    void HandleLoaded() override;
    void HandleClicked(const std::string& placement) override;
    std::string FirstDayEvent() const override { return "D0_Banner_Imp"; }

private:
    platform::BannerRequest request_;
    bool wanted_ = false;
    bool suspended_ = false;
};
