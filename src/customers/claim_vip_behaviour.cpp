/*
 * Runs the panel that settles a VIP's bill. Initialise binds a visitor and an anchor, Show and
 * Hide switch the panel, and LateUpdate keeps it over the anchor. Both claim paths pay through
 * AddMoney, clear the visitor and only then send it away, so one binding pays once. The video path
 * is asynchronous and checks on its answer that the panel still serves the same visit.
 */
#include "customers/claim_vip_behaviour.h"

#include "economy/money_burst.h"

#include "ads/ads_manager.h"
#include "core/tween/tween.h"
#include "core/tween/tween_object_guard.h"
#include "customers/customer_links.h"
#include "customers/visitor_behaviour.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_helper.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/floating_text_controller.h"
#include "ui/ui_controller.h"

void ClaimVIPBehaviour::Initialise(int bill, const platform::Vector3& worldPos_, VisitorBehaviour* visitor_,
                                   platform::Transform* worldTransform_) {
    billAmount = bill;
    if (amount) amount->text = CurrenciesHelper::Format(bill);
    visitor = visitor_;
    worldTransform = worldTransform_;
    // Takes the transform's position at once, so worldPos is right even before the first
    // LateUpdate.
    worldPos = worldTransform_ ? worldTransform_->position() : worldPos_;
}

void ClaimVIPBehaviour::Show() {
    const bool noSkipIt = CurrenciesController::Get(Currency::Type::SkipIt) <= 0;
    if (rewardedAdBtn) rewardedAdBtn->SetActive(noSkipIt);
    if (skipItBtn) skipItBtn->SetActive(!noSkipIt);
    if (canvasGroup) {
        canvasGroup->alpha = 1.0f;
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
    }
    shown = true;
    gameObject().SetActive(true);
}

void ClaimVIPBehaviour::Hide() {
    shown = false;
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
    gameObject().SetActive(false);
}

void ClaimVIPBehaviour::LateUpdate() {
    // Without a transform, the fixed position given to Initialise stays in use.
    if (worldTransform) worldPos = worldTransform->position();
    if (auto* rect = GetComponent<platform::RectTransform>())
        UIController::PlaceOverWorld(*rect, worldPos + worldOffset, offset);
}

void ClaimVIPBehaviour::Claim() {
    platform::AudioController::PlaySound("buttonSound");
    if (!visitor) return;
    AddMoney(billAmount);
    VisitorBehaviour* leaving = visitor;
    // Cleared before Leaving runs, so a second press finds no visitor and cannot pay the bill
    // again.
    visitor = nullptr;
    leaving->Leaving(true);
    Hide();
}

void ClaimVIPBehaviour::Claim5x() {
    platform::AudioController::PlaySound("buttonSound");
    Hide();
    if (!visitor || waitingForVideo) return;
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1, true);
        // Pays twice the bill, whatever the method's name says: a bill of 40 adds 80.
        AddMoney(2 * billAmount);
        VisitorBehaviour* leaving = visitor;
        visitor = nullptr;
        leaving->Leaving(true);
        return;
    }
    waitingForVideo = true;
    VisitorBehaviour* waiting = visitor;
    // Life is noted along with the pointer, because the same visitor object can come back as a
    // different customer while the video runs.
    const unsigned life = waiting->Life();
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self, waiting, life](bool hasReward) {
            // The panel may be destroyed before the answer comes, so no member may be touched
            // ahead of this check.
            if (!self.Exists()) return;
            // Reset ahead of the same-VIP test, otherwise an answer for a VIP that has gone would
            // block the video for the next one.
            waitingForVideo = false;
            // The answer belongs to the VIP that asked; a panel re-bound meanwhile is left alone.
            const bool sameVip = visitor == waiting && waiting->Life() == life && !waiting->isVipClaimed;
            if (!sameVip) return;
            if (hasReward) {
                AddMoney(2 * billAmount);
                visitor = nullptr;
                waiting->Leaving(true);
            } else {
                // No reward leaves the visitor bound and brings back the panel that was hidden on
                // the press, so the bill can still be collected.
                Show();
            }
        },
        true);
}

void ClaimVIPBehaviour::AddMoney(int amountToAdd) {
    platform::AudioController::PlaySound("moneyPickUpSound");
    CurrenciesController::Add(Currency::Type::Money, amountToAdd, true);
    FloatingTextController::SpawnFloatingText(FloatingTextStyle::Money, "+" + std::to_string(amountToAdd),
                                              worldPos + platform::Vector3{0.0f, 3.0f, 2.0f}, false);
    // Ten bursts per unit of the bill, as a bounded stream over the same second.
    MoneyBurst::PlayStream(billAmount * 10);
}
