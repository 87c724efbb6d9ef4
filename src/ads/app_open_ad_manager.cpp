/*
 * Keeps one app-open ad ready and runs its showing from cover to close. Show takes the ad,
 * suspends the banner and starts a short routine that brings the ad up behind the cover; a close
 * or a display failure ends in Finish, which undoes those steps. The outcome goes back to Dravix,
 * which decides when to load and show.
 */
#include "ads/app_open_ad_manager.h"

#include "ads/ads_clock.h"
#include "ads/banner_ad_manager.h"
#include "ads/dravix.h"

namespace {
constexpr float COVER_DELAY = 0.2f;
}

AppOpenAdManager::AppOpenAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox)
    : AdFormatManager(owner, platform::AdFormat::AppOpen, std::move(inbox)) {}

// Age counts from HandleLoaded and must stay below 14400 s: at exactly four hours the ad is stale.
bool AppOpenAdManager::IsAvailable() const {
    if (!IsLoaded()) return false;
    const double age = std::chrono::duration<double>(Velmora::AdsClock::UtcNow() - loadedAt_).count();
    return age < MAX_AGE_SECONDS;
}

bool AppOpenAdManager::Show(const std::string& placement, bool startupAd) {
    if (!owner_.isAdsShow || showing_ || !Network()) return false;
    if (!IsAvailable()) {
        // A stale ad is of no use: fetch a fresh one for the next chance.
        if (IsLoaded()) Consume();
        Load();
        return false;
    }
    Consume();
    showing_ = true;
    startupAd_ = startupAd;
    owner_.AdShowingAtTheMoment = true;
    // Read before Suspend takes the banner down, so Finish resumes only a banner that was up.
    bannerWasShowing_ = owner_.Banner().IsShowing();
    if (bannerWasShowing_) owner_.Banner().Suspend();
    owner_.appOpenCoverActive = true;
    pendingShow_ = owner_.StartRoutine(ShowAfterCover(placement));
    return true;
}

platform::Routine AppOpenAdManager::ShowAfterCover(std::string placement) {
    co_await platform::WaitForSecondsRealtime{COVER_DELAY};
    pendingShow_ = {};
    // Tested again because the network was last checked before the wait.
    if (Network()) Network()->Show(Format(), placement);
}

void AppOpenAdManager::HandleLoaded() {
    // Stamped before the owner hears of it: OnAppOpenLoaded may call Show at once, and an old
    // stamp would make the new ad look stale.
    loadedAt_ = Velmora::AdsClock::UtcNow();
    owner_.OnAppOpenLoaded();
}

void AppOpenAdManager::HandleLoadFailed(const std::string&) {
    owner_.OnAppOpenLoadFailed();
}

void AppOpenAdManager::HandlePaid(const platform::AdImpression& impression) {
    AdFormatManager::HandlePaid(impression);
}

void AppOpenAdManager::HandleDisplayFailed(const std::string&, const std::string&) {
    Finish(false);
}

void AppOpenAdManager::HandleClosed(const std::string&) {
    Finish(true);
}

void AppOpenAdManager::Finish(bool shown) {
    // Lets one showing finish only once, even if a failure and a close both arrive.
    if (!showing_) return;
    showing_ = false;
    owner_.appOpenCoverActive = false;
    owner_.AdShowingAtTheMoment = false;
    if (bannerWasShowing_) owner_.Banner().Resume();
    bannerWasShowing_ = false;
    if (shown) {
        Velmora::DateTime now = Velmora::AdsClock::UtcNow();
        // The start-up ad must not hold back the first interstitial: count it as adTimerInter seconds old.
        if (startupAd_) now -= std::chrono::seconds(owner_.adTimerInter);
        owner_.lastAdShownTime = now;
    }
    owner_.OnAppOpenClosed(startupAd_);
}
