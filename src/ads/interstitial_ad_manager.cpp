/*
 * Carries one interstitial from the show request through the network's events to the caller's
 * callback; display failure and close both end in Finish, which starts the next load before it
 * reports back.
 */
#include "ads/interstitial_ad_manager.h"

#include "ads/ads_clock.h"
#include "ads/dravix.h"

InterstitialAdManager::InterstitialAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox)
    : AdFormatManager(owner, platform::AdFormat::Interstitial, std::move(inbox)) {}

bool InterstitialAdManager::Show(const std::string& placement, platform::SimpleCallback closed) {
    if (!IsLoaded() || !Network()) {
        Load();
        return false;
    }
    Consume();
    // Stored before the network's Show, so an end event raised during that call already finds the
    // callback.
    closed_ = std::move(closed);
    owner_.pauseOpenAds = true;
    Network()->Show(Format(), placement);
    return true;
}

// The paid event, not Show, raises the showing flag here; Finish lowers it.
void InterstitialAdManager::HandlePaid(const platform::AdImpression& impression) {
    AdFormatManager::HandlePaid(impression);
    owner_.lastAdShownTime = Velmora::AdsClock::UtcNow();
    owner_.AdShowingAtTheMoment = true;
}

void InterstitialAdManager::HandleDisplayFailed(const std::string&, const std::string&) {
    Finish();
}

void InterstitialAdManager::HandleClosed(const std::string&) {
    owner_.lastAdShownTime = Velmora::AdsClock::UtcNow();
    Finish();
}

void InterstitialAdManager::Finish() {
    owner_.AdShowingAtTheMoment = false;
    Load();
    owner_.RestartOpenAdsTimer();
    if (platform::SimpleCallback closed = std::move(closed_)) closed();
    closed_ = nullptr;
}
