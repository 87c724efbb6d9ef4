#include "ads/get_coins_on_reward.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "economy/currencies_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/ui/text.h"
#include "player/player_behavior.h"

GetCoinsOnReward* GetCoinsOnReward::instance = nullptr;

TOYSHOP_STATIC_RESET({ GetCoinsOnReward::ResetStatics(); });

namespace {
// One routine plays every burst at its own time; thousands of separate timers would fill the scheduler.
platform::Routine PlayBursts(std::vector<float> delays) {
    std::sort(delays.begin(), delays.end());
    float elapsed = 0.0f;
    std::size_t next = 0;
    while (next < delays.size()) {
        co_await platform::NextFrame{};
        elapsed += platform::Time::deltaTime();
        for (; next < delays.size() && delays[next] <= elapsed; ++next)
            if (PlayerBehavior* player = PlayerBehavior::GetBehavior()) player->PlayMoneyPickUpParticle();
    }
}
}  // namespace

void GetCoinsOnReward::Awake() { instance = this; }

void GetCoinsOnReward::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GetCoinsOnReward::Initialise(int cash) {
    requiredCash = cash;
    if (unlockPanel) unlockPanel->SetActive(true);
    if (rewardCashText)
        rewardCashText->text =
            "Watch Video and Get <color=#FF0000>$" + std::to_string(cash) + "</color> Dollars to Unlock This";
}

void GetCoinsOnReward::ClaimAdReward() {
    platform::AudioController::PlaySound("buttonSound");
    if (unlockPanel) unlockPanel->SetActive(false);
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        PayOut();
        Velmora::SaveController::MarkAsSaveIsRequired();
        return;
    }
    Velmora::AdsManager::ShowRewardBasedVideo([this](bool hasReward) {
        if (!hasReward) return;
        GetCoinsOnReward* self = this;
        Velmora::Tween::NextFrame([self] {
            if (instance != self) return;
            self->PayOut();
            Velmora::SaveController::MarkAsSaveIsRequired();
        });
    });
}

void GetCoinsOnReward::PayOut() {
    isPanelShown = false;
    platform::AudioController::PlaySound("moneyPickUpSound");
    CurrenciesController::Add(Currency::Type::Money, requiredCash);
    std::vector<float> delays(PAYOUT_PARTICLE_BURSTS);
    for (float& delay : delays) delay = platform::Random::Range(0.4f, 1.0f);
    Velmora::Tween::InvokeCoroutine(PlayBursts(std::move(delays)));
}
