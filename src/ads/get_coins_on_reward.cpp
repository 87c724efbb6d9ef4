/*
 * Runs the offer that pays a set amount of money for watching a rewarded video. Initialise stores
 * the amount and opens the modal; ClaimAdReward closes it and pays through PayOut, either at once
 * for a SkipIt or after the video reports a reward.
 */
#include "ads/get_coins_on_reward.h"

#include "economy/money_burst.h"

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

void GetCoinsOnReward::Awake() {
    instance = this;
}

void GetCoinsOnReward::OnDestroy() {
    // A newer object may already have taken over the pointer in its Awake; clearing it
    // unconditionally would lose that one.
    if (instance == this) instance = nullptr;
}

void GetCoinsOnReward::Initialise(int cash) {
    requiredCash = cash;
    if (rewardCashText)
        rewardCashText->text =
            "Watch Video and Get <color=#FF0000>$" + std::to_string(cash) + "</color> Dollars to Unlock This";
    // With the modal already on screen only the panel has to be shown again; otherwise the request
    // goes through the modal first.
    if (modal.IsShown())
        ShowBody();
    else
        modal.Open();
}

void GetCoinsOnReward::ShowBody() {
    if (unlockPanel) unlockPanel->SetActive(true);
}

void GetCoinsOnReward::HideBody() {
    if (unlockPanel) unlockPanel->SetActive(false);
    modal.Close();
}

void GetCoinsOnReward::Dismiss() {
    platform::AudioController::PlaySound("buttonSound");
    HideBody();
}

void GetCoinsOnReward::Withdraw() {
    // Cancels an offer still waiting in the queue; one that is already on screen stays open.
    if (modal.IsQueued()) modal.Close();
}

void GetCoinsOnReward::ClaimAdReward() {
    platform::AudioController::PlaySound("buttonSound");
    HideBody();
    // One SkipIt stands in for the video, so the payment follows immediately and no ad is
    // requested.
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        PayOut();
        Velmora::SaveController::MarkAsSaveIsRequired();
        return;
    }
    Velmora::AdsManager::ShowRewardBasedVideo([this](bool hasReward) {
        if (!hasReward) return;
        GetCoinsOnReward* self = this;
        // The payment waits a frame, in which this object may be destroyed. The captured pointer
        // is therefore only compared with `instance` before it is used, and on a mismatch nothing
        // is paid.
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
    // A bounded stream over the second the old shower of bursts covered.
    MoneyBurst::PlayStream(PAYOUT_PARTICLE_BURSTS);
}
