#pragma once

#include <functional>
#include <string>

/// Offers a doubled reward for watching an ad: a rewarded video when one is loaded, else a rewarded
/// interstitial; `pay` gets 2 when the ad was watched to the end and 1 when it was not, or when there is no
/// ad to show (the player is never left without the plain reward).
void ShowDoubleReward(const std::string& placement, std::function<void(int multiple)> pay);
