#pragma once

#include <string>

#include "core/tween/tween_case.h"
#include "economy/i_purchase_object.h"
#include "platform/component.h"
#include "platform/event.h"

class Level;
class PurchaseAreaBehaviour;
struct LocationsSave;

/// The way on to the next shop of the level list. Once every object of the level that money buys is open,
/// a pad at this object's place offers the next location; paid in full, it moves the game there. What was
/// paid into it is kept in the "locations" record, so a half-paid move survives a restart.
class NextLocationBehaviour : public platform::Component, public IPurchaseObject {
public:
    /// Seconds after a purchase before the level is looked over (the opening animations first).
    static constexpr float CHECK_DELAY = 1.5f;

    /// The pad's label.
    std::string objectName = "Next Location";
    int price = 0;
    /// The level the pad leads to (set by the level controller from the level list; -1: none).
    int nextLevelID = -1;

    /// Reads the paid amount and offers the pad at once when the level is complete, else watches the
    /// purchases for the last one. Called once the zones are initialised.
    void Initialise(Level& level);
    /// Every zone and every object that money buys in `level` is open (objects bought only with a
    /// skip-it or a video do not hold the way on).
    static bool IsLevelComplete(const Level& level);
    /// The pad is out.
    bool IsOffered() const { return pad_ != nullptr; }
    PurchaseAreaBehaviour* Pad() const { return pad_; }

    void OnDestroy() override;

    // Purchase-object answers.
    bool IsOpened() const override { return opened_; }
    bool IsOpenedOnRewarded() const override { return false; }
    Currency::Type PriceCurrencyType() const override { return Currency::Type::Money; }
    int PriceAmount() const override { return price; }
    std::string ObjectName() const override { return objectName; }
    int PlacedCurrencyAmount() const override;
    int UpgradePriceAmount() const override { return 0; }
    int UpgradePlacedCurrencyAmount() const override { return 0; }
    platform::Transform& PurchaseTransform() override;
    void PlaceCurrency(int amount) override;
    /// Paid in full: the pad goes and the game moves to the next level.
    void OnPurchaseCompleted() override;
    void OnPlayerEntered(PlayerBehavior* /*player*/) override {}
    void OnPlayerExited(PlayerBehavior* /*player*/) override {}
    void FillRewardedAdSlider(float /*percentage*/) override {}

private:
    void ScheduleCheck();
    void OfferIfComplete();
    void StopListening();

    Level* level_ = nullptr;
    LocationsSave* save_ = nullptr;
    PurchaseAreaBehaviour* pad_ = nullptr;
    bool opened_ = false;
    platform::Subscription tableListener_;
    platform::Subscription zoneListener_;
    Velmora::TweenCasePtr check_;
};
