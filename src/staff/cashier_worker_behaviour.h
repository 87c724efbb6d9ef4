#pragma once

#include <string>

#include "core/tween/tween_case.h"
#include "economy/i_purchase_object.h"
#include "platform/component.h"
#include "platform/math.h"
#include "tables/table_save_data.h"

namespace platform {
class GameObject;
class Image;
class Transform;
}  // namespace platform

class PurchaseAreaBehaviour;
class TableBehaviour;
class TableZone;

/// The hireable cashier of a takeaway counter: sold on its own pad; once hired its model stands at the
/// post for good and the counter records that it has a cashier. Customers are served at the counter
/// while the post is manned by the player (Cashier::IsCashierPresent) or the cashier is hired.
class CashierWorkerBehaviour : public platform::Component, public IPurchaseObject {
public:
    /// Seconds of the model's grow-in when hired.
    static constexpr float OPEN_TIME = 0.4f;
    /// The post's border while hired or manned.
    static constexpr platform::Color BORDER_ACTIVE{0.0f, 1.0f, 0.0f, 1.0f};
    /// The post's border while nobody serves.
    static constexpr platform::Color BORDER_IDLE{1.0f, 1.0f, 1.0f, 1.0f};

    // Values set on the object.
    /// Place and rotation of the hiring pad.
    platform::Transform* purchaseZoneTransform = nullptr;
    platform::Vector2 purchaseZoneSize{100.0f, 100.0f};
    /// Kept from the layout; the pad stands at purchaseZoneTransform.
    platform::Vector3 purchaseZonePosition{0.0f};
    Currency::Type priceCurrencyType = Currency::Type::Money;
    int priceAmount = 0;
    bool isOpenedOnRewarded = false;
    std::string objectName;
    /// The cashier model; may be absent.
    platform::GameObject* graphicsObject = nullptr;
    /// The post's border; may be absent.
    platform::Image* borderImage = nullptr;

    // Run-time state.
    platform::Vector3 graphicsObjectScale{1.0f};
    /// The counter served.
    TableBehaviour* counter = nullptr;
    TableZone* zone = nullptr;
    bool isUnlocked = false;
    /// Hired.
    bool isOpened = false;
    PurchaseAreaBehaviour* purchaseAreaBehaviour = nullptr;
    int placedCurrencyAmount = 0;
    int moneyStackAmount = 0;

    // Virtual operations, in this order.
    /// Sets the post up for `counter`; `opened` is whether the cashier was hired already.
    virtual void Initialise(TableZone* zone, TableBehaviour* counter, bool openingAnimation, bool opened);
    /// Hires: the model grows in with confetti, then the walkable mesh is rebuilt. Only once.
    virtual void ActivateWithAnimation();
    /// The hiring pad accepts money.
    virtual void Unlock();
    /// The hiring pad is blocked.
    virtual void Lock();
    /// Paid money; ignored once hired.
    void PlaceCurrency(int amount) override;
    /// Fully paid: the counter gets its cashier, the pad closes.
    void OnPurchaseCompleted() override;
    /// Restores hired, paid and unlocked (before Initialise).
    virtual void Load(const TableSaveData& data);
    /// The record saved beside the counter's.
    virtual TableSaveData Save();

    // Purchase-object answers.
    bool IsOpened() const override { return isOpened; }
    bool IsOpenedOnRewarded() const override { return isOpenedOnRewarded; }
    Currency::Type PriceCurrencyType() const override { return priceCurrencyType; }
    int PriceAmount() const override { return priceAmount; }
    std::string ObjectName() const override { return objectName; }
    int PlacedCurrencyAmount() const override { return placedCurrencyAmount; }
    /// Not supported (a cashier has no upgrades): logged, 0.
    int UpgradePriceAmount() const override;
    /// Not supported: logged, 0.
    int UpgradePlacedCurrencyAmount() const override;
    /// Not supported: logged, nothing changes.
    void FillRewardedAdSlider(float percentage) override;
    platform::Transform& PurchaseTransform() override;
    void OnPlayerEntered(PlayerBehavior* /*player*/) override {}
    void OnPlayerExited(PlayerBehavior* /*player*/) override {}

    /// Paints the post's border.
    void SetBorderColor(const platform::Color& color);

    TableBehaviour* Counter() const { return counter; }
    TableZone* Zone() const { return zone; }
    bool IsUnlocked() const { return isUnlocked; }

    void Awake() override;

private:
    void CreatePurchaseArea(bool withAnimation);

    bool created = false;
    Velmora::TweenCasePtr openTweenCase;
    Velmora::TweenCasePtr placementCase;
};
