/*
 * Runs the spot from the step on to the open panel. The player's entry restarts the ring tween,
 * its completion calls OnFilled, and that shows the desk's half and lets the desk bind the boxes.
 * Leaving closes the panel and cancels a fill still running. The HUD is reached through the desk,
 * so Initialise must link the desk before a step can open anything.
 */
#include "staff/secretary_interaction_zone.h"

#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/transform.h"
#include "staff/secretary_behaviour.h"
#include "ui/office_panel.h"
#include "ui/ui_game.h"

void SecretaryInteractionZone::Initialise(SecretaryBehaviour* desk) {
    secretaryBehaviour = desk;
    KillFill();
    ResetFill();
    SetBlockState(false);
}

void SecretaryInteractionZone::SetBlockState(bool blocked) {
    isBlocked = blocked;
    if (lockObject) lockObject->SetActive(blocked);
    if (upgradeText) upgradeText->SetActive(!blocked);
}

void SecretaryInteractionZone::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player") || isBlocked) return;
    KillFill();
    ResetFill();
    // Without a ring there is no tween to wait for, so the panel opens at once.
    if (!fillTransform) {
        OnFilled();
        return;
    }
    activateTweenCase = Velmora::DOScale(*fillTransform, 1.0f, ACTIVATE_DURATION);
    activateTweenCase->SetEasing(Velmora::Ease::Type::CubicOut);
    activateTweenCase->OnComplete([this] {
        // The finished tween is let go first, so a later KillFill has nothing stale to stop.
        activateTweenCase.reset();
        OnFilled();
    });
}

void SecretaryInteractionZone::OnFilled() {
    UIGame* hud = secretaryBehaviour ? secretaryBehaviour->uigame : nullptr;
    if (hud) {
        const bool hire = secretaryBehaviour->Upgradetype == UpgradeBox::Staff_Properties::Hire;
        if (OfficePanel* panel = hud->_upgradePanel) {
            panel->PlayOpenAnimation(false);
            // The other half is a tab away while the zone has workers to hire.
            panel->SetTabsShown(secretaryBehaviour->HasWorkerOffers());
            panel->ShowHalf(secretaryBehaviour->Upgradetype);
        } else {
            // A HUD without the panel component has its two halves switched directly, exactly one
            // of them on.
            if (hud->staffUpgrade) hud->staffUpgrade->SetActive(hire);
            if (hud->_managerUpgrade) hud->_managerUpgrade->SetActive(!hire);
        }
    }
    if (secretaryBehaviour) secretaryBehaviour->OnSecretaryZoneActivated();
    ResetFill();
}

void SecretaryInteractionZone::OnTriggerExit(platform::Collider& other) {
    // Anyone stepping off frees the spot; only the player closes the panel.
    SetBlockState(false);
    if (!other.CompareTag("Player")) return;
    UIGame* hud = secretaryBehaviour ? secretaryBehaviour->uigame : nullptr;
    if (hud && hud->_upgradePanel) hud->_upgradePanel->PlayOpenAnimation(true);
    KillFill();
    ResetFill();
}

void SecretaryInteractionZone::OnDestroy() {
    // The tween's callback holds this component, so it must not outlive it.
    KillFill();
}

void SecretaryInteractionZone::KillFill() {
    Velmora::Tween::KillActive(activateTweenCase);
    activateTweenCase.reset();
}

void SecretaryInteractionZone::ResetFill() {
    if (fillTransform) fillTransform->SetLocalScale(platform::Vector3(0.0f));
}
