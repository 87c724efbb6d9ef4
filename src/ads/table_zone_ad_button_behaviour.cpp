/*
 * Drives one shared button that floats over a purchasable world object and buys it for one skip-it
 * or a watched video. Initialise binds the target and fades the button in; LateUpdate then keeps
 * it in place, or hides it once the target is gone or opened. A press goes through OnButtonClick
 * to Grant, which completes the purchase a frame later. The target can disappear during the video
 * or that frame, so its existence is checked again after each wait.
 */
#include "ads/table_zone_ad_button_behaviour.h"

#include "ads/ads_manager.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/tween.h"
#include "core/tween/ui_tweens.h"
#include "economy/currencies_controller.h"
#include "economy/i_purchase_object.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/player_behavior.h"
#include "ui/ui_controller.h"

namespace {
bool HasSkipIt() {
    return CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
}
}  // namespace

void TableZoneAdButtonBehaviour::Initialise(IPurchaseObject& target) {
    purchaseObject = &target;
    purchaseObjectAlive = Velmora::TweenTarget(target.PurchaseTransform().gameObject());
    ++binding;
    gameObject().SetActive(true);
    // A Hide still fading would otherwise finish later and deactivate the object just switched on.
    Velmora::Tween::KillActive(fadeTweenCase);
    fadeTweenCase.reset();
    // The button may still be up for another target; clearing the flag gets past the early return
    // in Show, and the zero alpha gives the new target a full fade.
    isActive = false;
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    Place();
    Show();
}

void TableZoneAdButtonBehaviour::Show() {
    if (isActive) return;
    isActive = true;
    Velmora::Tween::KillActive(fadeTweenCase);
    // The icon follows the balance at this moment; the press reads the balance again.
    const bool skipIt = HasSkipIt();
    if (rewardedAdObject) rewardedAdObject->SetActive(!skipIt);
    if (skipItObject) skipItObject->SetActive(skipIt);
    if (canvasGroup) {
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
        fadeTweenCase = Velmora::DOFade(*canvasGroup, 1.0f, SHOW_TIME);
        fadeTweenCase->SetEasing(Velmora::Ease::Type::QuintOut);
    }
}

void TableZoneAdButtonBehaviour::Hide() {
    if (!isActive) return;
    isActive = false;
    Velmora::Tween::KillActive(fadeTweenCase);
    fadeTweenCase.reset();
    // Without a canvas group there is nothing to fade, so the object goes at once.
    if (!canvasGroup) {
        gameObject().SetActive(false);
        return;
    }
    // Going: no more presses while it fades.
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    platform::GameObject* object = &gameObject();
    fadeTweenCase = Velmora::DOFade(*canvasGroup, 0.0f, HIDE_TIME);
    fadeTweenCase->SetEasing(Velmora::Ease::Type::QuintIn);
    fadeTweenCase->OnComplete([object] { object->SetActive(false); });
}

void TableZoneAdButtonBehaviour::Place() {
    IPurchaseObject* target = PurchaseObject();
    auto* rect = GetComponent<platform::RectTransform>();
    if (!target || !rect) return;
    platform::Vector3 offset = OFFSET_POSITION;
    // In zone 3 the offset becomes (20, 9, 3) instead of (0, 9, 3).
    if (PlayerBehavior::currentZoneID == 3) offset.x += ZONE_3_EXTRA_X;
    UIController::PlaceOverWorld(*rect, target->PurchaseTransform().position() + offset, {0.0f, 0.0f});
}

// Hide returns at once when the button is already going, so calling it on each frame of the fade
// does not restart the fade.
void TableZoneAdButtonBehaviour::LateUpdate() {
    IPurchaseObject* target = PurchaseObject();
    if (!target || target->IsOpened()) {
        Hide();
        return;
    }
    Place();
}

void TableZoneAdButtonBehaviour::OnButtonClick() {
    platform::AudioController::PlaySound("buttonSound");
    IPurchaseObject* target = PurchaseObject();
    if (!isActive || !target || target->IsOpened()) return;
    if (HasSkipIt()) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        Hide();
        Grant(*target);
        return;
    }
    // Remembers which binding the video was asked for: if it was 4 at the press and another
    // Initialise made it 5, the answer buys nothing.
    const unsigned asked = binding;
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self, asked](bool hasReward) {
            // The existence check comes before the comparison because `binding` is read through
            // `this`, which may be gone by the time the video answers.
            if (!hasReward || !self.Exists() || asked != binding) return;
            IPurchaseObject* rewarded = PurchaseObject();
            if (!rewarded || rewarded->IsOpened()) return;
            Hide();
            Grant(*rewarded);
        },
        true);
}

// The caller has settled the payment; this fills the rest of the price and completes the purchase
// on the next frame. The guard is copied because a new Initialise would replace the member before
// the deferred work runs.
void TableZoneAdButtonBehaviour::Grant(IPurchaseObject& target) {
    Velmora::TweenTarget alive = purchaseObjectAlive;
    IPurchaseObject* granted = &target;
    Velmora::Tween::NextFrame([granted, alive] {
        if (!alive.Exists() || granted->IsOpened()) return;
        // The player's own rewarded fill on the pad stops here: the object is bought once.
        if (PlayerBehavior* player = PlayerBehavior::GetBehavior()) player->ResetPurchaseObject(*granted);
        // With a price of 500 and 180 already placed, 320 is added; a fully paid object gets no
        // placement and is only completed.
        const int missing = granted->PriceAmount() - granted->PlacedCurrencyAmount();
        if (missing > 0) granted->PlaceCurrency(missing);
        granted->OnPurchaseCompleted();
        Velmora::SaveController::MarkAsSaveIsRequired();
    });
}

// A running fade works on the canvas group and, when hiding, on a plain object pointer, so it must
// stop before they are destroyed.
void TableZoneAdButtonBehaviour::OnDestroy() {
    Velmora::Tween::KillActive(fadeTweenCase);
    fadeTweenCase.reset();
}

TableZoneAdButtonBehaviour& TableZoneAdButtonBehaviour::Build(platform::Transform& layer) {
    using namespace platform;
    Engine::BuildScope scope(Engine::Current());
    Button& button = UIFactory::CreateButton("ZoneAdButton", layer, "button_orange", "");
    RectTransform& rect = *button.GetComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.0f});
    rect.pivot = {0.5f, 0.0f};
    rect.sizeDelta = {320.0f, 130.0f};
    auto& group = button.gameObject().AddComponent<CanvasGroup>();
    auto& view = button.gameObject().AddComponent<TableZoneAdButtonBehaviour>();
    view.canvasGroup = &group;
    // The icon on the left, the word on the right: the two never overlap.
    auto icon = [&](const std::string& name, const std::string& sprite) -> GameObject& {
        Image& image = UIFactory::CreateImage(name, button.transform(), sprite);
        image.rectTransform()->SetAnchors({0.0f, 0.5f});
        image.rectTransform()->pivot = {0.0f, 0.5f};
        image.rectTransform()->anchoredPosition = {22.0f, 4.0f};
        image.rectTransform()->sizeDelta = {86.0f, 86.0f};
        image.preserveAspect = true;
        image.raycastTarget = false;
        return image.gameObject();
    };
    view.rewardedAdObject = &icon("VideoIcon", "icon_video_white");
    view.skipItObject = &icon("SkipItIcon", "icon_skipit");
    Text& label = UIFactory::CreateText("Text", button.transform(), "Open!", 54);
    // The label stretches with its parent: 320 - 130 leaves 190 units of width. Shifted by 55 with
    // a centred pivot it spans 120 to 310, clear of the icon's 22 to 108.
    label.rectTransform()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    label.rectTransform()->sizeDelta = {-130.0f, -10.0f};
    label.rectTransform()->anchoredPosition = {55.0f, 4.0f};
    label.fontStyle = Text::FontStyle::Bold;
    label.raycastTarget = false;
    button.onClick.Add([&view] { view.OnButtonClick(); });
    group.alpha = 0.0f;
    // Stays inactive until Initialise binds a target and switches it on.
    button.gameObject().SetActive(false);
    return view;
}
