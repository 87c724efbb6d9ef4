/*
 * Pays for collecting a zone's money piles with one skip-it or, without one, a rewarded video.
 */
#include "ads/collect_all_zone_money_rewarded_ad.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/tween/tween.h"
#include "economy/currencies_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/log.h"
#include "ui/collect_all_offers.h"

namespace Velmora {

namespace {
// The zone is looked up at collection time, so after a video it is the one the player is in then.
void Collect() {
    const int piles = CollectAllOffers::CollectPiles(CollectAllOffers::CurrentZone());
    platform::Log::Info("money Active Size : " + std::to_string(piles));
}
}  // namespace

void CollectAllZoneMoneyRewardedAd::CollectAllZoneMoneyRewarded() {
    platform::AudioController::PlaySound("buttonSound");
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        Collect();
        return;
    }
    // The callback captures nothing of this component, so it does not depend on the button still
    // existing; without a reward nothing is collected.
    AdsManager::ShowRewardBasedVideo(
        [](bool hasReward) {
            // A pay-out runs the frame after the ad's answer.
            if (hasReward) Tween::NextFrame([] { Collect(); });
        },
        true);
}

}  // namespace Velmora
