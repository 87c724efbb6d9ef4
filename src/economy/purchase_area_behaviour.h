#pragma once

#include <functional>
#include <string>

#include "core/tween/tween_case.h"
#include "economy/currency.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/prefab.h"

namespace platform {
class BoxCollider;
class Collider;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace platform

class IPurchaseObject;
class PurchaseAreaAdTrigger;
class PurchasePlayer;

/// The pad on the floor in front of an unlockable object: it shows the object's name, the remaining price
/// with the currency icon and a fill bar, or the rewarded-purchase look; while unblocked it hands its
/// object to the player who steps onto it. One pooled object per purchase: the owner takes it, places
/// it (TransformInitialise), binds it (Initialise), shows it, and deactivates it when the purchase is
/// done (Disable returns it to its pool).
class PurchaseAreaBehaviour : public platform::Component {
public:
    // Display parts (built by Build; every one is optional and skipped when absent).
    /// The name label; its parent is shown or hidden as a whole.
    platform::Text* nameTxt = nullptr;
    /// The pad's world-space canvas.
    platform::RectTransform* canvasRectTransform = nullptr;
    platform::Text* amountText = nullptr;
    platform::Image* currencyImage = nullptr;
    platform::Image* blockImage = nullptr;
    platform::Image* borderImage = nullptr;
    platform::Slider* fillSlider = nullptr;
    platform::Image* rewardedAdIcon = nullptr;
    platform::Text* watchAdText = nullptr;
    platform::Image* skipItIcon = nullptr;
    platform::Text* skipItText = nullptr;
    /// The trigger volume the player steps into, sized by TransformInitialise.
    platform::BoxCollider* triggerCollider = nullptr;
    platform::Color buyColor = platform::Color(0.35f, 0.85f, 0.35f, 1.0f);
    platform::Color skipItColor = platform::Color(0.25f, 0.6f, 1.0f, 1.0f);

    /// Takes an active ad trigger from the level's pool (LevelController::CreatePurchaseAreaAdTrigger); set
    /// by the level at initialisation. Unset, pads that allow ads go without a trigger.
    static std::function<PurchaseAreaAdTrigger*()> createAdTrigger;

    /// Binds the pad to `target`; right after taking it from its pool.
    void Initialise(IPurchaseObject* target, bool blockState, bool canSkip, bool isAdAllowed,
                    bool isOpenedOnRewarded, bool isUpgrade);
    /// Places and sizes the pad: world pose, canvas size, uniform canvas scale and the border's
    /// pixels-per-unit multiplier.
    void TransformInitialise(const platform::Vector3& position, const platform::Quaternion& rotation,
                             const platform::Vector2& size, float canvasSize, float borderMultiplier);

    /// Blocked: hidden and not payable. Unblocking pops the pad in over one second.
    void SetBlockState(bool blocked);
    /// Shows the remaining price and the paid share on the bar.
    void SetAmount(int remaining);
    /// Rewarded-purchase progress, 0 to 100.
    void SetRewardedAdSlider(float percentage);
    /// Currency-change listener of rewarded pads: one skip-it look when the player has any, else the
    /// watch-ad look.
    void SetSkipItState(Currency::Type type, int amount, int difference);

    /// Activates the pad at full size.
    void Enable();
    /// Activates the pad, grows it in and fills its border.
    void EnableWithAnimation();
    /// Deactivates the pad (back to its pool).
    void Disable();
    /// Shrinks the pad away, then deactivates it.
    void DisableWithAnimation();

    IPurchaseObject* TargetPurchaseObject() const { return targetPurchaseObject; }
    Currency::Type RequiredCurrencyType() const { return requiredCurrencyType; }
    /// The entry of the price currency (none for rewarded pads or before the currencies are set up).
    Currency* GetCurrency() const { return currency; }
    bool IsBlocked() const { return isBlocked; }
    /// The player stands on the pad and was handed its object.
    bool IsPurchasingEnabled() const { return isPurchasingEnabled; }
    bool CanBeSkipped() const { return canBeSKipped; }
    bool IsAdAllowed() const { return isAdAllowed; }
    bool IsOpenedOnRewarded() const { return isOpenedOnRewarded; }
    bool IsUpgrade() const { return isUpgrade; }
    /// The border's pixels-per-unit multiplier set by TransformInitialise.
    float BorderPixelsPerUnitMultiplier() const { return borderPixelsPerUnitMultiplier; }
    PurchaseAreaAdTrigger* AdTrigger() const { return purchaseAreaAdTrigger; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDisable() override;

    /// Seconds of the pop-in after unblocking.
    static constexpr float UNBLOCK_TIME = 1.0f;
    /// Seconds of the grow-in of EnableWithAnimation and of its border fill.
    static constexpr float ENABLE_TIME = 0.38f;
    static constexpr float BORDER_FILL_TIME = 0.5f;
    /// Seconds of the shrink of DisableWithAnimation.
    static constexpr float DISABLE_TIME = 0.5f;

    /// Builds the pad's look on `root`: a flat world-space canvas with the border, the fill bar, the
    /// name label, the amount with its currency icon, the lock sign and the rewarded parts, plus the
    /// trigger volume.
    static PurchaseAreaBehaviour& Build(platform::GameObject& root);
    /// A pad template built by Build, for the level's pad pools.
    static platform::Prefab DefaultPrefab(const std::string& name = "PurchaseArea");

private:
    /// The paid share of the price the pad shows (the upgrade pair on upgrade pads).
    float PaidShare() const;
    void StartScaleTween(float from, float time, int easing);
    void KillTweens();
    void StopListeningToCurrencies();
    static PurchasePlayer* PlayerOf(platform::Collider& other);

    IPurchaseObject* targetPurchaseObject = nullptr;
    Currency::Type requiredCurrencyType = Currency::Type::Money;
    Currency* currency = nullptr;
    bool canBeSKipped = true;
    bool isBlocked = false;
    bool isPurchasingEnabled = false;
    bool isAdAllowed = false;
    bool isOpenedOnRewarded = false;
    bool isUpgrade = false;
    float borderPixelsPerUnitMultiplier = 1.0f;
    PurchaseAreaAdTrigger* purchaseAreaAdTrigger = nullptr;
    platform::Subscription currencyListener;
    Velmora::TweenCasePtr scaleTweenCase;
    Velmora::TweenCasePtr borderTweenCase;
};
