#pragma once

#include "platform/component.h"

namespace Velmora {

/// The HUD's button that collects the money piles of the zone the player is in, for one skip-it or a
/// rewarded video.
class CollectAllZoneMoneyRewardedAd : public platform::Component {
public:
    /// The button: one skip-it, else a rewarded video; every pile of the player's zone is collected.
    void CollectAllZoneMoneyRewarded();
};

}  // namespace Velmora
