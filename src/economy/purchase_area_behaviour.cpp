/*
 * Runs a floor pad that offers one purchase object to the player, from binding through payment
 * display to release. Initialise stores the pad's flags, and those flags decide which price, bar
 * and look the later calls show. Stepping on an unblocked pad hands the object to the player, and
 * stepping off takes it back; the payment itself happens elsewhere and comes back through
 * SetAmount or SetRewardedAdSlider. The scale animations share one tween handle, so a new one
 * replaces the old. OnDisable releases the ad trigger and the currency subscription.
 */
#include "economy/purchase_area_behaviour.h"

#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/ui_tweens.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_helper.h"
#include "economy/i_purchase_object.h"
#include "economy/purchase_area_ad_trigger.h"
#include "economy/purchase_player.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/statics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {
// A null part is skipped, which is what lets the callers treat the display parts as optional.
void SetShown(platform::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}
}  // namespace

std::function<PurchaseAreaAdTrigger*()> PurchaseAreaBehaviour::createAdTrigger;

TOYSHOP_STATIC_RESET({ PurchaseAreaBehaviour::createAdTrigger = nullptr; });

// The order matters: the flags are stored first because PaidShare and SetBlockState read them, and
// SetBlockState runs last because it picks the price or rewarded look and switches the ad trigger
// taken here.
void PurchaseAreaBehaviour::Initialise(IPurchaseObject* target, bool blockState, bool canSkip, bool adAllowed,
                                       bool openedOnRewarded, bool upgrade) {
    // A pooled pad comes back with the state of its last purchase; none of it carries over.
    StopListeningToCurrencies();
    isPurchasingEnabled = false;
    targetPurchaseObject = target;
    canBeSKipped = canSkip;
    isAdAllowed = adAllowed;
    isOpenedOnRewarded = openedOnRewarded;
    isUpgrade = upgrade;
    if (!target) {
        platform::Log::Error("[Purchase Area]: " + name() + " was initialised without a purchase object");
        // Without a target the pad stays hidden, and both trigger handlers return early on the
        // null object.
        SetBlockState(true);
        return;
    }

    if (nameTxt) {
        const std::string objectName = target->ObjectName();
        // The parent is switched so that everything around the text goes with it; a text without a
        // parent is switched itself. An empty name hides the label.
        platform::Transform* label = nameTxt->transform().parent();
        GameObject& labelObject = label ? label->gameObject() : nameTxt->gameObject();
        labelObject.SetActive(!objectName.empty());
        nameTxt->text = objectName;
    }

    if (isAdAllowed) {
        // The pointer may stay null when no factory is set, and the later uses check for that.
        // OnDisable clears it, so a pad reused without ads does not keep the trigger of its last
        // use.
        purchaseAreaAdTrigger = createAdTrigger ? createAdTrigger() : nullptr;
        if (purchaseAreaAdTrigger) {
            purchaseAreaAdTrigger->transform().SetPosition(transform().position());
            purchaseAreaAdTrigger->gameObject().SetActive(true);
            purchaseAreaAdTrigger->Initialise(target);
        }
    }

    if (isOpenedOnRewarded) {
        SetRewardedAdSlider(0.0f);
        // The callback captures this pad, so the subscription must not outlive its use: both
        // Initialise and OnDisable drop it. It reports changes only; the first look comes from
        // SetBlockState when the pad is unblocked.
        currencyListener = CurrenciesController::OnCurrencyAmountChanged.Subscribe(
            [this](Currency::Type type, int amount, int difference) {
                SetSkipItState(type, amount, difference);
            });
    } else {
        requiredCurrencyType = target->PriceCurrencyType();
        currency = CurrenciesController::GetCurrency(requiredCurrencyType);
        if (currencyImage && currency) currencyImage->sprite = currency->icon;
        // The rewarded parts may still be showing from an earlier use or from Build, so a priced
        // pad hides them explicitly.
        SetShown(watchAdText, false);
        SetShown(rewardedAdIcon, false);
        SetShown(skipItIcon, false);
        SetShown(skipItText, false);
        if (isUpgrade) {
            // The label gets what is still owed: an upgrade price of 500 with 120 placed shows
            // 380, and the bar stands at 0.24.
            SetAmount(target->UpgradePriceAmount() - target->UpgradePlacedCurrencyAmount());
        } else {
            if (borderImage) borderImage->color = buyColor;
            SetAmount(target->PriceAmount() - target->PlacedCurrencyAmount());
        }
    }

    SetBlockState(blockState);
}

void PurchaseAreaBehaviour::TransformInitialise(const Vector3& position, const platform::Quaternion& rotation,
                                                const Vector2& size, float canvasSize,
                                                float borderMultiplier) {
    transform().SetPositionAndRotation(position, rotation);
    if (canvasRectTransform) {
        canvasRectTransform->sizeDelta = size;
        canvasRectTransform->transform().SetLocalScale(Vector3(canvasSize));
    }
    borderPixelsPerUnitMultiplier = borderMultiplier;
    // The trigger covers the canvas footprint: a 100 by 100 canvas at scale 0.06 gives 6 by 6
    // world units. Canvas height maps to the box's z because the canvas lies flat, and the box
    // keeps its own height.
    if (triggerCollider)
        triggerCollider->size = Vector3(size.x * canvasSize, triggerCollider->size.y, size.y * canvasSize);
}

void PurchaseAreaBehaviour::SetBlockState(bool blocked) {
    isBlocked = blocked;
    if (blocked) {
        SetShown(canvasRectTransform, false);
        SetShown(amountText, false);
        SetShown(currencyImage, false);
    } else {
        SetShown(canvasRectTransform, true);
        // The pop-in restarts from zero on each unblocking call, even if the pad was already
        // unblocked, and replaces a grow-in started by EnableWithAnimation.
        StartScaleTween(0.0f, UNBLOCK_TIME, static_cast<int>(Velmora::Ease::Type::BackInOut));
        SetShown(blockImage, false);
        if (isOpenedOnRewarded) {
            SetShown(amountText, false);
            SetShown(currencyImage, false);
            // The current balance is read here because the listener hears only later changes; the
            // difference argument is ignored.
            SetSkipItState(Currency::Type::SkipIt, CurrenciesController::Get(Currency::Type::SkipIt), 0);
        } else {
            SetShown(amountText, true);
            SetShown(currencyImage, true);
        }
    }
    // The ad trigger follows the pad, so a blocked pad does not ask for the ad button either.
    if (purchaseAreaAdTrigger) purchaseAreaAdTrigger->SetState(!blocked);
}

float PurchaseAreaBehaviour::PaidShare() const {
    if (!targetPurchaseObject) return 0.0f;
    // Price and paid amount must come from the same pair, chosen by isUpgrade, or the share would
    // mix two purchases.
    const int price =
        isUpgrade ? targetPurchaseObject->UpgradePriceAmount() : targetPurchaseObject->PriceAmount();
    const int paid = isUpgrade ? targetPurchaseObject->UpgradePlacedCurrencyAmount()
                               : targetPurchaseObject->PlacedCurrencyAmount();
    // A free object counts as fully paid rather than dividing by zero.
    if (price <= 0) return 1.0f;
    // The casts come before the division: 120 of 480 gives 0.25, where integer division would give
    // 0.
    return static_cast<float>(paid) / static_cast<float>(price);
}

// The label shows the argument while the bar asks the object again, so the object must record a
// payment before this is called or the two disagree.
void PurchaseAreaBehaviour::SetAmount(int remaining) {
    if (amountText) amountText->text = CurrenciesHelper::Format(remaining);
    if (fillSlider) fillSlider->SetValue(PaidShare());
}

void PurchaseAreaBehaviour::SetRewardedAdSlider(float percentage) {
    // The slider works on a 0 to 1 scale, so a progress of 50 becomes 0.5.
    if (fillSlider) fillSlider->SetValue(percentage / 100.0f);
}

void PurchaseAreaBehaviour::SetSkipItState(Currency::Type type, int amount, int /*difference*/) {
    // The listener is called for other currencies too; without this test a change in money would
    // be taken for a skip-it balance.
    if (type != Currency::Type::SkipIt) return;
    const bool hasSkipIt = amount > 0;
    // The two looks exclude each other: a balance of 3 gives the skip-it colour, icon and text,
    // and a balance of 0 gives the buy colour with the watch-ad parts.
    if (borderImage) borderImage->color = hasSkipIt ? skipItColor : buyColor;
    SetShown(watchAdText, !hasSkipIt);
    SetShown(rewardedAdIcon, !hasSkipIt);
    SetShown(skipItIcon, hasSkipIt);
    SetShown(skipItText, hasSkipIt);
}

void PurchaseAreaBehaviour::Enable() {
    gameObject().SetActive(true);
    // Full scale is written back because DisableWithAnimation leaves the pad at zero.
    transform().SetLocalScale(Vector3(1.0f));
}

void PurchaseAreaBehaviour::EnableWithAnimation() {
    gameObject().SetActive(true);
    StartScaleTween(0.0f, ENABLE_TIME, static_cast<int>(Velmora::Ease::Type::SineOut));
    if (borderImage) {
        // A fill still running is killed first, otherwise two tweens would write the same fill
        // amount.
        if (borderTweenCase) borderTweenCase->Kill();
        // Build chooses only the radial fill method; the filled mode is switched on here. The
        // border takes 0.5 seconds and so finishes after the 0.38 second grow-in.
        borderImage->type = platform::Image::Type::Filled;
        borderImage->SetFillAmount(0.0f);
        borderTweenCase = Velmora::DOFillAmount(*borderImage, 1.0f, BORDER_FILL_TIME);
    }
}

void PurchaseAreaBehaviour::Disable() {
    // The tweens stop before the pad is deactivated, so none goes on changing the scale or border
    // of a pad that is back in its pool.
    KillTweens();
    gameObject().SetActive(false);
}

void PurchaseAreaBehaviour::DisableWithAnimation() {
    if (scaleTweenCase) scaleTweenCase->Kill();
    GameObject* object = &gameObject();
    // The handle is kept so that a pop-in started during the shrink can kill it. Until the shrink
    // ends the object stays active and its trigger can still be entered.
    scaleTweenCase = Velmora::DOScale(transform(), 0.0f, DISABLE_TIME);
    scaleTweenCase->SetEasing(Velmora::Ease::Type::CircOut);
    scaleTweenCase->OnComplete([object] { object->SetActive(false); });
}

// Grows the pad from the given scale to full size. The easing arrives as an int and is cast back
// unchecked, so callers must pass a value of Ease::Type.
void PurchaseAreaBehaviour::StartScaleTween(float from, float time, int easing) {
    // One size animation at a time: a pop-in started over a running one replaces it.
    if (scaleTweenCase) scaleTweenCase->Kill();
    platform::Transform* node = &transform();
    node->SetLocalScale(Vector3(from));
    scaleTweenCase = Velmora::DOScale(*node, 1.0f, time);
    scaleTweenCase->SetEasing(static_cast<Velmora::Ease::Type>(easing));
    // Writes the exact full scale at the end, whatever value the easing curve left.
    scaleTweenCase->OnComplete([node] { node->SetLocalScale(Vector3(1.0f)); });
}

void PurchaseAreaBehaviour::KillTweens() {
    if (scaleTweenCase) scaleTweenCase->Kill();
    if (borderTweenCase) borderTweenCase->Kill();
    // Clearing the handles makes the later null checks see that no tween is left.
    scaleTweenCase.reset();
    borderTweenCase.reset();
}

void PurchaseAreaBehaviour::StopListeningToCurrencies() {
    currencyListener.Reset();
}

// The search goes up through the parents because the collider may sit on a child of the player. A
// tagged collider without a PurchasePlayer gives null, and both handlers then do nothing.
PurchasePlayer* PurchaseAreaBehaviour::PlayerOf(platform::Collider& other) {
    if (!other.CompareTag("Player")) return nullptr;
    return other.gameObject().GetComponentInParent<PurchasePlayer>();
}

void PurchaseAreaBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (isBlocked || !targetPurchaseObject) return;
    // A pad whose object was just bought shrinks away: stepping on it again must not start paying for
    // an upgrade the object does not have.
    if (!isUpgrade && targetPurchaseObject->IsOpened()) return;
    PurchasePlayer* player = PlayerOf(other);
    if (!player) return;
    // The player is bound to the object before the object hears of the visit, and the flag is set
    // last, once the handover is complete.
    player->SetPurchaseObject(*targetPurchaseObject, canBeSKipped);
    targetPurchaseObject->OnPlayerEntered(player->AsPlayerBehavior());
    isPurchasingEnabled = true;
}

void PurchaseAreaBehaviour::OnTriggerExit(platform::Collider& other) {
    // A pad blocked under the player's feet keeps the payment going; this exit is not acted on.
    if (isBlocked || !isPurchasingEnabled || !targetPurchaseObject) return;
    PurchasePlayer* player = PlayerOf(other);
    if (!player) return;
    // Undoes the handover of OnTriggerEnter in the same order. Because of the flag test above, a
    // player who was never given the object here is not reset.
    player->ResetPurchaseObject(*targetPurchaseObject);
    targetPurchaseObject->OnPlayerExited(player->AsPlayerBehavior());
    isPurchasingEnabled = false;
}

void PurchaseAreaBehaviour::OnDisable() {
    if (purchaseAreaAdTrigger) {
        // The trigger is deactivated and forgotten together, so this pad no longer touches it once
        // another pad takes it from the pool.
        purchaseAreaAdTrigger->gameObject().SetActive(false);
        purchaseAreaAdTrigger = nullptr;
    }
    StopListeningToCurrencies();
}

PurchaseAreaBehaviour& PurchaseAreaBehaviour::Build(GameObject& root) {
    using platform::Color;
    using platform::UIFactory;

    auto& volume = root.AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.size = Vector3(6.0f, 2.0f, 6.0f);
    // With a height of 2, a centre at 1 makes the box reach from the floor up to 2.
    volume.center = Vector3(0.0f, 1.0f, 0.0f);

    // The canvas lies flat on the floor, a little above it so it is not hidden by the ground.
    GameObject& canvasObject =
        UIFactory::CreateCanvas("Canvas", 0, platform::RenderMode::WorldSpace, &root.transform());
    canvasObject.transform().SetLocalPosition(Vector3(0.0f, 0.05f, 0.0f));
    canvasObject.transform().SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    // At this scale the 100 unit canvas is 6 world units wide, the same as the trigger box above.
    canvasObject.transform().SetLocalScale(Vector3(0.06f));
    auto* canvasRect = canvasObject.GetComponent<platform::RectTransform>();
    canvasRect->sizeDelta = Vector2(100.0f, 100.0f);
    platform::Transform& canvas = canvasObject.transform();

    // The component is added before the parts because the border takes its colour from it.
    PurchaseAreaBehaviour& pad = root.AddComponent<PurchaseAreaBehaviour>();
    pad.canvasRectTransform = canvasRect;
    pad.triggerCollider = &volume;

    platform::Image& border = UIFactory::CreateImage("Border", canvas, "pad_border", pad.buyColor);
    border.rectTransform()->Stretch();
    border.fillMethod = platform::Image::FillMethod::Radial360;
    // The border is only decoration and must not catch pointer input.
    border.raycastTarget = false;
    pad.borderImage = &border;

    platform::Slider& fill = UIFactory::CreateSlider("Fill", canvas, "pad_bar_bg", "pad_bar_fill");
    // The bar only displays progress, so the player cannot drag it.
    fill.interactable = false;
    auto* fillRect = fill.GetComponent<platform::RectTransform>();
    // The anchors span 10 to 90 percent of the width, so with no extra width the bar is 80 units
    // long on the 100 unit canvas.
    fillRect->SetAnchors(Vector2(0.1f, 0.08f), Vector2(0.9f, 0.08f));
    fillRect->sizeDelta = Vector2(0.0f, 10.0f);
    pad.fillSlider = &fill;

    platform::RectTransform& label = UIFactory::CreateRect("Name", canvas);
    label.SetAnchors(Vector2(0.5f, 1.0f));
    // A bottom pivot on a top anchor places the label outside the canvas, 6 units above its edge.
    label.pivot = Vector2(0.5f, 0.0f);
    label.anchoredPosition = Vector2(0.0f, 6.0f);
    label.sizeDelta = Vector2(160.0f, 26.0f);
    // The text gets a parent of its own, which Initialise switches to hide the whole label.
    platform::Text& nameText = UIFactory::CreateText("NameText", label.transform(), "", 18);
    nameText.GetComponent<platform::RectTransform>()->Stretch();
    pad.nameTxt = &nameText;

    platform::Text& amount =
        UIFactory::CreateText("Amount", canvas, "", 26, platform::TextAnchor::MiddleLeft);
    auto* amountRect = amount.GetComponent<platform::RectTransform>();
    // Left-aligned from -10, clear of the currency icon that ends at -14.
    amountRect->anchoredPosition = Vector2(20.0f, 8.0f);
    amountRect->sizeDelta = Vector2(60.0f, 30.0f);
    pad.amountText = &amount;

    // Initialise replaces the sprite with the icon of the price currency.
    platform::Image& icon = UIFactory::CreateImage("CurrencyIcon", canvas, "");
    icon.rectTransform()->anchoredPosition = Vector2(-26.0f, 8.0f);
    icon.rectTransform()->sizeDelta = Vector2(24.0f, 24.0f);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    pad.currencyImage = &icon;

    platform::Image& lock = UIFactory::CreateImage("Block", canvas, "lock", Color(1.0f, 1.0f, 1.0f, 0.9f));
    lock.rectTransform()->sizeDelta = Vector2(36.0f, 36.0f);
    lock.raycastTarget = false;
    pad.blockImage = &lock;

    // The rewarded parts overlap the amount in the middle of the canvas, so only one set may show
    // at a time; Initialise, SetBlockState and SetSkipItState see to that.
    platform::Image& adIcon = UIFactory::CreateImage("RewardedAdIcon", canvas, "rewarded_ad");
    adIcon.rectTransform()->anchoredPosition = Vector2(0.0f, 14.0f);
    adIcon.rectTransform()->sizeDelta = Vector2(30.0f, 30.0f);
    adIcon.raycastTarget = false;
    pad.rewardedAdIcon = &adIcon;
    platform::Text& watchAd = UIFactory::CreateText("WatchAdText", canvas, "FREE", 20);
    watchAd.GetComponent<platform::RectTransform>()->anchoredPosition = Vector2(0.0f, -14.0f);
    watchAd.GetComponent<platform::RectTransform>()->sizeDelta = Vector2(80.0f, 26.0f);
    pad.watchAdText = &watchAd;

    platform::Image& skipIcon = UIFactory::CreateImage("SkipItIcon", canvas, "skipit");
    // The icon spans -41 to -15 and the text starts at -1, so the two stand side by side.
    skipIcon.rectTransform()->anchoredPosition = Vector2(-28.0f, 8.0f);
    skipIcon.rectTransform()->sizeDelta = Vector2(26.0f, 26.0f);
    skipIcon.raycastTarget = false;
    pad.skipItIcon = &skipIcon;
    platform::Text& skipText = UIFactory::CreateText("SkipItText", canvas, "1", 26);
    skipText.GetComponent<platform::RectTransform>()->anchoredPosition = Vector2(14.0f, 8.0f);
    skipText.GetComponent<platform::RectTransform>()->sizeDelta = Vector2(30.0f, 30.0f);
    pad.skipItText = &skipText;

    return pad;
}

platform::Prefab PurchaseAreaBehaviour::DefaultPrefab(const std::string& name) {
    // The builder captures nothing, so the template depends on no existing pad.
    return platform::Prefab(name, [](GameObject& root) { Build(root); });
}
