#pragma once

namespace Velmora {

/// Settings of the ad facade (data).
struct AdsSettings {
    /// Seconds `ResetInterstitialDelayTime` holds interstitials back.
    float interstitialShowingDelay = 30.0f;
};

}  // namespace Velmora
