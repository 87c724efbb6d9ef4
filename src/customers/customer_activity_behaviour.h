#pragma once

#include "core/tween/tween_case.h"
#include "tables/table_behaviour.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

/// A ride: a purchasable table with its own queue; each rider sits on it for 10 s and pays its pile.
/// It opens like a table but takes no part in the big-table or next-zone steps of the unlock chain:
/// once grown in it only offers the zone's next object.
class CustomerActivityBehaviour : public TableBehaviour {
public:
    /// What a rider pays the ride before the profit multiplier.
    static constexpr int RIDE_REWARD = 20;

    /// Where the rider is attached.
    platform::Transform* visitorPos = nullptr;
    /// Where the rider gets off.
    platform::Transform* afterRidePos = nullptr;
    /// The ride's animator ("StartRide", "EndRide"); may be absent.
    platform::Animator* myAnimator = nullptr;

    /// The ride starts moving.
    void EnableAnimator();
    /// The ride stops.
    void DisableAnimator();
    /// What one ride pays into the pile: Near(m × 20).
    static int RidePayment();

    /// An opened ride always counts towards the zone's unlocked objects; its pile only exists once
    /// opened; an unopened ride's pad appears with its animation only when `openingAnimation`.
    void Initialise(TableZone* zone, bool openingAnimation) override;
    /// Counts itself, grows in with confetti, then offers the zone's next object and rebuilds the mesh.
    void ActivateWithAnimation() override;
    /// Purchasable: its pad is unblocked.
    void Unlock() override;
    /// Not purchasable: its pad is blocked.
    void Lock() override;
    /// Riders pay the ride: the amount goes onto its pile.
    void OnMoneyAdded(int amount) override;
    void MarkAsBusy() override;
    /// Money paid into the unopened ride's pad.
    void PlaceCurrency(int amount) override;
    /// Opens once: the pad closes, the sound and the tutorial hear of it.
    void OnPurchaseCompleted() override;
    /// Restores the placed amount, opened, unlocked, pile amount and the cashier flag.
    void Load(const TableSaveData& data) override;
    /// The five values Load restores; no upgrades.
    TableSaveData Save() override;

    void OnDestroy() override;

private:
    /// The ride's pad: turned by `purchaseZoneRotation` alone, skippable, never opened by an ad.
    void CreateRidePurchaseArea(bool withAnimation);
    void AfterOpening();

    Velmora::TweenCasePtr openCase;
};
