/*
 * Plays one rewarded video and reports its outcome: the reward event sets a flag, the close reads
 * it to decide on `completed`, and a failed display goes to `failed`.
 */
#include "ads/rewarded_video_ad_manager.h"

#include "ads/ads_clock.h"
#include "ads/dravix.h"

RewardedVideoAdManager::RewardedVideoAdManager(Dravix& owner, std::shared_ptr<MainThreadInbox> inbox)
    : AdFormatManager(owner, platform::AdFormat::RewardedVideo, std::move(inbox)) {}

void RewardedVideoAdManager::Show(const std::string& placement, platform::SimpleCallback completed,
                                  platform::SimpleCallback failed) {
    if (!IsLoaded() || !Network()) {
        Load();
        if (failed) failed();
        return;
    }
    Consume();
    completed_ = std::move(completed);
    failed_ = std::move(failed);
    // A reward left from an earlier video must not count for this one.
    rewarded_ = false;
    owner_.pauseOpenAds = true;
    Network()->Show(Format(), placement);
}

// The showing flag waits for the paid event; a close or a failed display clears it.
void RewardedVideoAdManager::HandlePaid(const platform::AdImpression& impression) {
    AdFormatManager::HandlePaid(impression);
    owner_.lastAdShownTime = Velmora::AdsClock::UtcNow();
    owner_.AdShowingAtTheMoment = true;
}

void RewardedVideoAdManager::HandleRewarded(const std::string&) {
    rewarded_ = true;
}

// Both members are emptied before `failed` runs, so a retry from inside it can store new
// callbacks.
void RewardedVideoAdManager::HandleDisplayFailed(const std::string&, const std::string&) {
    owner_.AdShowingAtTheMoment = false;
    owner_.RestartOpenAdsTimer();
    Load();
    platform::SimpleCallback failed = std::move(failed_);
    completed_ = nullptr;
    failed_ = nullptr;
    if (failed) failed();
}

// `failed` is dropped without a call here, even when no reward came; callers must not wait for one
// of the two to run.
void RewardedVideoAdManager::HandleClosed(const std::string&) {
    owner_.lastAdShownTime = Velmora::AdsClock::UtcNow();
    owner_.AdShowingAtTheMoment = false;
    Load();
    owner_.RestartOpenAdsTimer();
    platform::SimpleCallback completed = std::move(completed_);
    completed_ = nullptr;
    failed_ = nullptr;
    // Closed before the reward: no result at all, the offer stays.
    if (rewarded_ && completed) completed();
    rewarded_ = false;
}
