#pragma once

#include "ads/ad_format_manager.h"
#include "core/save/date_time.h"

/// App-open ads: a loaded ad stays good for 4 hours; showing hides the banner, puts up a cover and brings
/// the ad 0.2 s later; the close puts the banner back.
class AppOpenAdManager : public AdFormatManager {
public:
    /// How long a loaded app-open ad may wait to be shown.
    static constexpr double MAX_AGE_SECONDS = 4.0 * 3600.0;

    AppOpenAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox);

    /// A loaded ad younger than 4 hours is waiting.
    bool IsAvailable() const;
    /// Shows the waiting ad (`startupAd` for the one at start); false when ads are off or none is available.
    bool Show(const std::string& placement, bool startupAd);
    bool IsShowing() const { return showing_; }

protected:
    void HandleLoaded() override;
    void HandleLoadFailed(const std::string& error) override;
    void HandlePaid(const platform::AdImpression& impression) override;
    void HandleDisplayFailed(const std::string& placement, const std::string& error) override;
    void HandleClosed(const std::string& placement) override;
    std::string FirstDayEvent() const override { return "D0_OpenAd_Imp"; }
    bool RetriesFailedLoads() const override { return false; }

private:
    platform::Routine ShowAfterCover(std::string placement);
    void Finish(bool shown);

    Velmora::DateTime loadedAt_{};
    bool showing_ = false;
    bool startupAd_ = false;
    bool bannerWasShowing_ = false;
    platform::RoutineHandle pendingShow_;
};
