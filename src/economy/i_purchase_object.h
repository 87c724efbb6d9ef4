#pragma once

#include <string>

#include "economy/currency.h"

namespace platform {
class Transform;
}

class PlayerBehavior;

/// Everything the player can buy in the world: what a purchase pad shows of it and what the player's
/// paying routine calls while money goes in. Each owner keeps its paid total in its own save record, so a
/// half-paid price survives a restart.
class IPurchaseObject {
public:
    virtual ~IPurchaseObject() = default;

    /// Already bought; the paying routine then pays the upgrade price instead.
    virtual bool IsOpened() const = 0;
    /// Bought with one skip-it or a rewarded ad instead of money.
    virtual bool IsOpenedOnRewarded() const = 0;
    /// Currency of the price.
    virtual Currency::Type PriceCurrencyType() const = 0;
    /// Full price.
    virtual int PriceAmount() const = 0;
    /// Label shown on the pad (empty: no label).
    virtual std::string ObjectName() const = 0;
    /// Paid so far.
    virtual int PlacedCurrencyAmount() const = 0;
    /// Full price of the next upgrade (objects with an upgrade pad only).
    virtual int UpgradePriceAmount() const = 0;
    /// Paid so far towards the next upgrade (objects with an upgrade pad only).
    virtual int UpgradePlacedCurrencyAmount() const = 0;
    /// Where the object stands.
    virtual platform::Transform& PurchaseTransform() = 0;
    /// A paid amount: raise the paid total, refresh the pad, mark the save dirty.
    virtual void PlaceCurrency(int amount) = 0;
    /// The price is reached: open (or upgrade) the object, retire its pad, mark the save dirty.
    virtual void OnPurchaseCompleted() = 0;
    /// The player stepped onto the pad (null when the payer is not the player character).
    virtual void OnPlayerEntered(PlayerBehavior* player) = 0;
    /// The player left the pad.
    virtual void OnPlayerExited(PlayerBehavior* player) = 0;
    /// Rewarded-purchase progress, 0 to 100, shown on the pad.
    virtual void FillRewardedAdSlider(float percentage) = 0;
};
