#include "staff/secretary_behaviour.h"

#include <algorithm>
#include <string>

#include "economy/custom_upgrade.h"
#include "economy/money_stack_behaviour.h"
#include "economy/upgrade_btn_script.h"
#include "economy/upgrades_controller.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "staff/secretary_interaction_zone.h"
#include "tables/table_zone.h"
#include "ui/office_panel.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

void SecretaryBehaviour::Initialise(TableZone* owner, bool openingAnimation) {
    EnsureCreated();
    zone = owner;
    uigame = UIController::GamePage();
    _cUpgrade = uigame ? uigame->_Cupgrade : nullptr;
    if (secretaryInteractionZone) secretaryInteractionZone->Initialise(this);
    isUnlocked = true;
    isBusy = false;
    if (isOpened || isPermanentOpened) {
        // A zone initialises its desks again when it opens: the desk counts once.
        if (zone && !unlockableIncreased) {
            const std::vector<TableBehaviour*>& tables = zone->PurchaseOrder();
            if (std::find(tables.begin(), tables.end(), this) != tables.end()) {
                ++zone->UnlockableTables();
                unlockableIncreased = true;
            }
        }
        ShowOpened();
        ++tablesOpened;
        ShowWorkerCounter(true);
    } else {
        gameObject().SetActive(false);
        ShowWorkerCounter(false);
        CreatePurchaseArea(openingAnimation);
    }
    if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
}

void SecretaryBehaviour::ActivateWithAnimation() {
    const bool wasOpened = isOpened;
    TableBehaviour::ActivateWithAnimation();
    if (!wasOpened && isOpened) ShowWorkerCounter(true);
}

void SecretaryBehaviour::ShowWorkerCounter(bool shown) {
    if (!uigame) return;
    // One counter serves every zone's desk: a later zone's desk still behind its pad leaves it to an
    // open desk of another zone.
    if (!shown)
        for (const SecretaryBehaviour* desk :
             platform::Engine::Current().FindObjectsOfType<SecretaryBehaviour>(true))
            if (desk != this && desk->IsOpened()) return;
    if (uigame->workerIcon) uigame->workerIcon->SetActive(shown);
    if (shown && uigame->workerCount && zone)
        uigame->workerCount->text = std::to_string(zone->ActiveNursesAmount()) + " / 3";
}

void SecretaryBehaviour::OnSecretaryZoneActivated() {
    // Every zone's desk writes the one counter on the HUD: the office just opened shows its own zone's.
    ShowWorkerCounter(true);
    if (!_cUpgrade) return;
    Zone* owner = zone ? zone->AsZone() : nullptr;
    const auto& upgrades = UpgradesController::ActiveUpgrades();
    const std::size_t boxes = std::min(upgrades.size(), _cUpgrade->_upgradeBtns.size());
    for (std::size_t i = 0; i < boxes; ++i)
        if (UpgradeBtnScript* box = _cUpgrade->_upgradeBtns[i]; box && upgrades[i])
            box->Initialize(upgrades[i].get(), owner, static_cast<int>(i));
    if (owner) {
        const std::vector<NurseSettings>& offers = owner->nurseZoneSettings.nurseSettings;
        for (const NurseSettings& offer : offers)
            _cUpgrade->Initialize(static_cast<int>(offers.size()), &offer, owner);
    }
    // The boxes draw their prices and buttons; the panel adds the titles and levels.
    if (uigame && uigame->_upgradePanel) uigame->_upgradePanel->RedrawBoxes();
}

bool SecretaryBehaviour::HasWorkerOffers() const {
    const Zone* owner = zone ? zone->AsZone() : nullptr;
    return owner && !owner->nurseZoneSettings.nurseSettings.empty() &&
           LevelController::HasNursePool(owner->ID());
}
