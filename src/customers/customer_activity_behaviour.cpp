/*
 * Drives a ride through its life as a purchasable table. Load restores the saved flags, and
 * Initialise then either shows an opened ride with its pile or hides it behind a purchase pad.
 * Paying off the pad leads to OnPurchaseCompleted, which activates the ride, and AfterOpening
 * offers the zone's next object once the growth ends. The zone's UnlockableTables counter is
 * shared with the other tables and doubles as the index of the next one to offer.
 */
#include "customers/customer_activity_behaviour.h"

#include <algorithm>

#include "core/particles/particles_controller.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "customers/visitor_behaviour.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/animator.h"
#include "platform/transform.h"
#include "tables/table_links.h"
#include "tables/table_zone.h"
#include "tutorial/tutorial_controller.h"

using platform::Vector3;

void CustomerActivityBehaviour::EnableAnimator() {
    if (myAnimator) myAnimator->SetTrigger("StartRide");
}

void CustomerActivityBehaviour::DisableAnimator() {
    if (myAnimator) myAnimator->SetTrigger("EndRide");
}

int CustomerActivityBehaviour::RidePayment() {
    return VisitorBehaviour::PaymentFor(LevelController::ProfitMultiplier(), RIDE_REWARD);
}

// The opening case calls back into this object through a captured pointer, so it must be stopped
// before the ride goes away.
void CustomerActivityBehaviour::OnDestroy() {
    if (openCase) Velmora::Tween::KillActive(openCase);
    openCase.reset();
}

void CustomerActivityBehaviour::Initialise(TableZone* owner, bool openingAnimation) {
    EnsureCreated();
    zone = owner;
    isUnlocked = true;
    isBusy = false;
    isCashierOpened = false;
    // isOpened is left untouched by the resets above, because it chooses the branch here.
    if (isOpened || isPermanentOpened) {
        ShowOpened();
        OnTableOpened();
        if (zone) ++zone->UnlockableTables();
        if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
        return;
    }
    // Only the ride itself is hidden. The pad is a separate object, placed from the ride's
    // position plus an offset.
    gameObject().SetActive(false);
    CreateRidePurchaseArea(openingAnimation);
}

void CustomerActivityBehaviour::CreateRidePurchaseArea(bool withAnimation) {
    // Disables the pad of an earlier call first, so the ride does not end up with two.
    if (purchaseAreaBehaviour) {
        purchaseAreaBehaviour->Disable();
        purchaseAreaBehaviour = nullptr;
    }
    PurchaseAreaBehaviour* pad =
        TableLinks::createTablePurchaseZone ? TableLinks::createTablePurchaseZone() : nullptr;
    // Without a pad the ride stays hidden for now, and the warning is the only sign of it.
    if (!pad) {
        platform::Log::Warning("[Ride]: no purchase pad for " + name() + "; it cannot be bought");
        return;
    }
    purchaseAreaBehaviour = pad;
    pad->TransformInitialise(transform().position() + purchaseZonePosition,
                             platform::quat::Euler(purchaseZoneRotation), purchaseZoneSize, PAD_CANVAS_SIZE,
                             PAD_BORDER_MULTIPLIER);
    pad->Initialise(this, !isUnlocked, true, false, false, false);
    if (withAnimation)
        pad->EnableWithAnimation();
    else
        pad->Enable();
}

void CustomerActivityBehaviour::ActivateWithAnimation() {
    if (zone) {
        const std::vector<TableBehaviour*>& tables = zone->PurchaseOrder();
        // Counts the ride only if it is in the purchase order, since the counter is used as an
        // index into that same list. It has to go up before AfterOpening reads it.
        if (std::find(tables.begin(), tables.end(), this) != tables.end()) ++zone->UnlockableTables();
    }
    isOpened = true;
    OnTableOpened();
    gameObject().SetActive(true);
    Velmora::ParticlesController::PlayParticle(PARTICLE_CONFETTI_HASH(), transform().position());
    if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
    // With no graphics there is nothing to grow, so the closing step runs at once and the zone's
    // chain still moves on.
    if (!graphicsObject) {
        AfterOpening();
        return;
    }
    graphicsObject->SetActive(true);
    // DOScale is given only the end scale, so the starting size of zero must be set on the
    // transform first.
    graphicsObject->transform().SetLocalScale(Vector3(0.0f));
    // Stops a growth still under way, so two cases do not drive the same scale.
    if (openCase) openCase->Kill();
    openCase = Velmora::DOScale(graphicsObject->transform(), graphicsObjectScale, OPEN_TIME);
    openCase->SetEasing(Velmora::Ease::Type::BackOut);
    openCase->OnComplete([this] { AfterOpening(); });
}

void CustomerActivityBehaviour::AfterOpening() {
    // The case has finished, so the handle is dropped and later code has nothing left to kill.
    openCase.reset();
    if (zone && TutorialController::CurrentTutorialStage() != TutorialStage::PickFirstItem) {
        const std::vector<TableBehaviour*>& tables = zone->PurchaseOrder();
        // The count already includes this ride, so it points at the entry after the opened ones:
        // if it has just gone from 2 to 3, tables[3], the fourth entry, is unlocked. Past the end
        // of the list nothing is offered.
        const int next = zone->UnlockableTables();
        if (next >= 0 && next < static_cast<int>(tables.size()) && tables[static_cast<std::size_t>(next)])
            tables[static_cast<std::size_t>(next)]->Unlock();
    }
    // Runs at the end of the opening, when the ride stands at its full size, and whether or not a
    // next object was offered.
    Velmora::LevelSystem::NavMeshController::RecalculateNavMesh([] {});
}

void CustomerActivityBehaviour::OnPurchaseCompleted() {
    // A repeated call stops here; otherwise the zone counter would go up twice and skip an object.
    if (isOpened) return;
    isOpened = true;
    Velmora::SaveController::MarkAsSaveIsRequired();
    ActivateWithAnimation();
    // The HUD's task progress for the zone follows every bought object.
    Raise(TableLinks::OnTablePurchaseCompleted, *this);
    RetirePurchaseArea();
    platform::AudioController::PlaySound(platform::AudioController::GetSounds().tableOpenSound);
    TutorialController::OnTableUnlocked(this);
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(0.5f, 0.7f);
}

void CustomerActivityBehaviour::Unlock() {
    isUnlocked = true;
    TableBehaviour::Unlock();
}

void CustomerActivityBehaviour::Lock() {
    isUnlocked = false;
    // The pad may be absent, as with an opened ride. The flag alone then records the state.
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetBlockState(true);
}

void CustomerActivityBehaviour::OnMoneyAdded(int amount) {
    TableBehaviour::OnMoneyAdded(amount);
}

void CustomerActivityBehaviour::MarkAsBusy() {
    isBusy = true;
}

void CustomerActivityBehaviour::PlaceCurrency(int amount) {
    TableBehaviour::PlaceCurrency(amount);
}

void CustomerActivityBehaviour::Load(const TableSaveData& data) {
    placedCurrencyAmount = LoadedPlacedAmount(data.placedCurrencyAmount);
    isOpened = data.isOpened;
    isUnlocked = data.isUnlocked;
    moneyStackAmount = LoadedMoneyStack(data.moneyStackAmount);
    isCashierOpened = data.isCashierOpened;
}

// isBusy is not part of the record, and Initialise clears it.
TableSaveData CustomerActivityBehaviour::Save() {
    return TableSaveData(placedCurrencyAmount, isOpened, isUnlocked, moneyStackAmount, isCashierOpened, 0, 0);
}
