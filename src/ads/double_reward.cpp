/*
 * Chooses the ad that can double a reward, or pays the plain one at once.
 */
#include "ads/double_reward.h"

#include <utility>

#include "ads/dravix.h"
#include "ads/rewarded_video_ad_manager.h"

void ShowDoubleReward(const std::string& placement, std::function<void(int multiple)> pay) {
    Dravix* ads = Dravix::instance;
    // The inner lambda holds its own copy of pay, because the ad answers after this function has
    // returned.
    const auto paid = [&pay](int multiple) { return [pay, multiple] { pay(multiple); }; };
    if (ads && ads->AdsSDKInitialized && ads->RewardedVideo().IsLoaded()) {
        ads->showRewardedVideoAds(placement, paid(2), paid(1));
        return;
    }
    if (ads && ads->isRewardedInterestitialAvailble()) {
        ads->showRVInter(placement, paid(2), paid(1));
        return;
    }
    pay(1);
}
