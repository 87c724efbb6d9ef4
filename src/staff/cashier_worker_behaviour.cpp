/*
 * Sells and shows the cashier of a counter, a hire that happens once. Initialise either shows a
 * cashier hired earlier or puts down a purchase pad; the pad's payments arrive through
 * PlaceCurrency, and OnPurchaseCompleted tells the counter, brings in the model and lets the pad
 * go. isOpened is the gate: once it is set, payments and further hires are ignored.
 * purchaseAreaBehaviour is null whenever there is no pad, so each use checks it.
 */
#include "staff/cashier_worker_behaviour.h"

#include <algorithm>

#include "core/particles/particles_controller.h"
#include "core/save/loaded_value.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "economy/purchase_area_behaviour.h"
#include "level/nav_mesh_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "shop/shop_links.h"
#include "tables/table_behaviour.h"
#include "tables/table_links.h"
#include "tutorial/tutorial_controller.h"

// Keeps the model's designed scale, the target of the grow-in. It must be read before the hire
// sets the scale to zero, so Initialise calls this itself and created makes later calls do
// nothing.
void CashierWorkerBehaviour::Awake() {
    if (created) return;
    created = true;
    if (graphicsObject) graphicsObjectScale = graphicsObject->transform().localScale();
}

void CashierWorkerBehaviour::Initialise(TableZone* owner, TableBehaviour* servedCounter,
                                        bool openingAnimation, bool opened) {
    Awake();
    zone = owner;
    counter = servedCounter;
    isOpened = opened;
    // Set on each Initialise, so a Lock has to come after it to hold.
    isUnlocked = true;
    // A cashier hired earlier appears at full size at once, with no pad, confetti or animation.
    if (isOpened) {
        gameObject().SetActive(true);
        if (graphicsObject) {
            graphicsObject->SetActive(true);
            graphicsObject->transform().SetLocalScale(graphicsObjectScale);
        }
        SetBorderColor(BORDER_ACTIVE);
        return;
    }
    if (graphicsObject) graphicsObject->SetActive(false);
    CreatePurchaseArea(openingAnimation);
}

void CashierWorkerBehaviour::CreatePurchaseArea(bool withAnimation) {
    // Drops the pad of an earlier call, so the post keeps no more than one.
    if (purchaseAreaBehaviour) {
        purchaseAreaBehaviour->Disable();
        purchaseAreaBehaviour = nullptr;
    }
    // The factory may be unset or return null; the post then works on without a pad, and the
    // warning is the only sign.
    PurchaseAreaBehaviour* pad =
        TableLinks::createTablePurchaseZone ? TableLinks::createTablePurchaseZone() : nullptr;
    if (!pad) {
        platform::Log::Warning("[Cashier]: no purchase pad for " + name() + "; the cashier cannot be hired");
        return;
    }
    purchaseAreaBehaviour = pad;
    platform::Transform& place = purchaseZoneTransform ? *purchaseZoneTransform : transform();
    // Shared by the immediate and the delayed placement. If the hire completes before the delay
    // ends, the pointer is null and nothing is placed.
    auto placePad = [this, &place] {
        if (!purchaseAreaBehaviour) return;
        purchaseAreaBehaviour->TransformInitialise(place.position(), place.rotation(), purchaseZoneSize,
                                                   TableBehaviour::PAD_CANVAS_SIZE,
                                                   TableBehaviour::PAD_BORDER_MULTIPLIER);
    };
    placePad();
    pad->Initialise(this, !isUnlocked, false, isOpenedOnRewarded, false, false);
    if (!withAnimation) {
        pad->Enable();
        return;
    }
    pad->EnableWithAnimation();
    // The pad's appearing animation scales it from nothing; its placement is applied again afterwards.
    if (placementCase) placementCase->Kill();
    placementCase = Velmora::Tween::DelayedCall(0.5f, placePad);
}

void CashierWorkerBehaviour::PlaceCurrency(int amount) {
    if (isOpened) return;
    Velmora::SaveController::MarkAsSaveIsRequired();
    // Only counts the money: reaching the price does not hire here, OnPurchaseCompleted does. The
    // pad shows what is left, so a price of 500 with 120 paid shows 380.
    placedCurrencyAmount += amount;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetAmount(priceAmount - placedCurrencyAmount);
}

void CashierWorkerBehaviour::OnPurchaseCompleted() {
    if (isOpened) return;
    if (counter) counter->SetIsCashierOpened(true);
    ActivateWithAnimation();
    if (purchaseAreaBehaviour) {
        purchaseAreaBehaviour->DisableWithAnimation();
        // With the pointer cleared, later Lock and Unlock calls no longer reach the closing pad.
        purchaseAreaBehaviour = nullptr;
    }
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(0.5f, 0.7f);
}

void CashierWorkerBehaviour::ActivateWithAnimation() {
    if (isOpened) return;
    // Set before the effects, so a second call returns at the top and cannot repeat the confetti
    // or restart the growth.
    isOpened = true;
    SetBorderColor(BORDER_ACTIVE);
    gameObject().SetActive(true);
    if (TutorialController::CurrentTutorialStage() != TutorialStage::Done) {
        TutorialController::OnNurseHired();
        ShopLinks::OnTaskCountChanged.Invoke(zone);
    }
    Velmora::ParticlesController::PlayParticle(TableBehaviour::PARTICLE_CONFETTI_HASH(),
                                               transform().position());
    // Without a model there is no animation to wait for, so the navigation mesh is rebuilt at
    // once.
    if (!graphicsObject) {
        Velmora::LevelSystem::NavMeshController::RecalculateNavMesh([] {});
        return;
    }
    graphicsObject->SetActive(true);
    graphicsObject->transform().SetLocalScale(platform::Vector3(0.0f));
    // Two tweens must not write the same scale, so an earlier one is ended first.
    if (openTweenCase) openTweenCase->Kill();
    openTweenCase = Velmora::DOScale(graphicsObject->transform(), graphicsObjectScale, OPEN_TIME);
    // BackOut overshoots the target slightly and settles on it. The mesh is rebuilt on completion,
    // when the model has its final size.
    openTweenCase->SetEasing(Velmora::Ease::Type::BackOut);
    openTweenCase->OnComplete([] { Velmora::LevelSystem::NavMeshController::RecalculateNavMesh([] {}); });
}

void CashierWorkerBehaviour::Unlock() {
    isUnlocked = true;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetBlockState(false);
}

void CashierWorkerBehaviour::Lock() {
    isUnlocked = false;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetBlockState(true);
}

// Restores fields only and changes nothing on screen. Initialise takes the hired flag from its own
// argument and overwrites this one, so the caller has to pass the loaded value on.
void CashierWorkerBehaviour::Load(const TableSaveData& data) {
    isOpened = data.isOpened;
    // The lower bound matters because a negative amount would make the remaining price larger than
    // priceAmount.
    placedCurrencyAmount = Velmora::LoadedInRange(
        data.placedCurrencyAmount, 0, std::numeric_limits<int>::max(), name() + " placedCurrencyAmount");
    isUnlocked = data.isUnlocked;
}

TableSaveData CashierWorkerBehaviour::Save() {
    // The arguments are positional, with the paid amount ahead of the flags; the last three are
    // constants, not state of this post.
    return TableSaveData(placedCurrencyAmount, isOpened, isUnlocked, moneyStackAmount, false, 0, 0);
}

int CashierWorkerBehaviour::UpgradePriceAmount() const {
    // Logged as an error, yet the caller still gets a usable 0 and carries on.
    platform::Log::Error("[Cashier]: " + name() + " has no upgrade price");
    return 0;
}

int CashierWorkerBehaviour::UpgradePlacedCurrencyAmount() const {
    platform::Log::Error("[Cashier]: " + name() + " has no upgrade payment");
    return 0;
}

void CashierWorkerBehaviour::FillRewardedAdSlider(float /*percentage*/) {
    platform::Log::Error("[Cashier]: " + name() + " cannot be hired by a rewarded ad");
}

platform::Transform& CashierWorkerBehaviour::PurchaseTransform() {
    // The post's own transform, not the place of the pad.
    return transform();
}

void CashierWorkerBehaviour::SetBorderColor(const platform::Color& color) {
    // Cashier also calls this as people step in and out, but its trigger handlers return early
    // once the cashier is hired, so they leave the active colour in place.
    if (borderImage) borderImage->color = color;
}
