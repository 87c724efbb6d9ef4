/*
 * Shows one rewarded interstitial at a time and holds both callbacks until the ad ends, when
 * Finish picks one by whether the reward arrived before the close.
 */
#include "ads/rewarded_interstitial_ad_manager.h"

#include "ads/ads_clock.h"
#include "ads/dravix.h"

RewardedInterstitialAdManager::RewardedInterstitialAdManager(Dravix& owner,
                                                             std::shared_ptr<MainThreadInbox> inbox)
    : AdFormatManager(owner, platform::AdFormat::RewardedInterstitial, std::move(inbox)) {}

void RewardedInterstitialAdManager::Show(const std::string& placement, platform::SimpleCallback completed,
                                         platform::SimpleCallback failed) {
    if (!IsLoaded() || !Network()) {
        Load();
        if (failed) failed();
        return;
    }
    Consume();
    completed_ = std::move(completed);
    failed_ = std::move(failed);
    rewarded_ = false;
    owner_.pauseOpenAds = true;
    // Raised here because this class, unlike one that reacts to the paid event, has no later point
    // that sets it.
    owner_.AdShowingAtTheMoment = true;
    Network()->Show(Format(), placement);
}

// Only records the reward; the caller hears of it at the close.
void RewardedInterstitialAdManager::HandleRewarded(const std::string&) {
    rewarded_ = true;
}

void RewardedInterstitialAdManager::HandleDisplayFailed(const std::string&, const std::string&) {
    Finish(false);
}

void RewardedInterstitialAdManager::HandleClosed(const std::string&) {
    // A full-screen ad like the others: the interstitial spacing counts from its close too.
    owner_.lastAdShownTime = Velmora::AdsClock::UtcNow();
    Finish(rewarded_);
}

void RewardedInterstitialAdManager::Finish(bool rewarded) {
    owner_.AdShowingAtTheMoment = false;
    owner_.RestartOpenAdsTimer();
    Load();
    // The chosen callback moves to a local and the members are reset first, so a callback that
    // calls Show again keeps its new state.
    platform::SimpleCallback call = rewarded ? std::move(completed_) : std::move(failed_);
    completed_ = nullptr;
    failed_ = nullptr;
    rewarded_ = false;
    if (call) call();
}
