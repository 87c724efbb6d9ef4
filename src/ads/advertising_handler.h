#pragma once

#include <functional>

namespace Velmora {

/// The callback types of ad requests.
struct AdvertisingHandler {
    /// Result of a rewarded video: true when the reward was earned.
    using RewardedVideoCallback = std::function<void(bool hasReward)>;
    /// Result of a rewarded interstitial.
    using RewardedInterstitialCallback = std::function<void(bool hasReward)>;
    /// Result of an interstitial request: true when it was handed to the monetisation component.
    using InterstitialCallback = std::function<void(bool isDisplayed)>;
};

}  // namespace Velmora
