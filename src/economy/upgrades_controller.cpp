/*
 * Links each loaded upgrade to its saved level and keeps a process-wide look-up from type to
 * upgrade. Initialise fills this shared state from the component's asset; before that the look-ups
 * find nothing and the list is empty. The map holds plain pointers to objects that the database
 * owns, so the two must be replaced or cleared together.
 */
#include "economy/upgrades_controller.h"

#include <string>

#include "core/save/loaded_value.h"
#include "core/save/save_controller.h"
#include "core/save/string_hash.h"
#include "platform/log.h"
#include "platform/statics.h"

using Velmora::Upgrades::BaseUpgrade;
using Velmora::Upgrades::UpgradeSavableObject;
using Velmora::Upgrades::UpgradeType;

std::shared_ptr<Velmora::Upgrades::UpgradesDatabase> UpgradesController::database;
std::map<UpgradeType, BaseUpgrade*> UpgradesController::activeUpgradesLink;

TOYSHOP_STATIC_RESET({ UpgradesController::ResetStatics(); });

namespace {
// Lets ActiveUpgrades return a valid reference while there is no database.
const std::vector<std::shared_ptr<BaseUpgrade>> NO_UPGRADES;
}

void UpgradesController::ResetStatics() {
    database.reset();
    activeUpgradesLink.clear();
}

std::string UpgradesController::SaveKey(UpgradeType type) {
    // The name is hashed rather than the number, so renumbering the enumeration keeps old saves
    // readable, while renaming a type would orphan its saved level.
    return std::string(SAVE_UNIQUE_IDENTIFIER) +
           std::to_string(Velmora::StringHash(Velmora::Upgrades::UpgradeTypeName(type)));
}

void UpgradesController::Initialise() {
    database = upgradesDatabase;
    // Cleared before the null check, so no pointer into an earlier database remains even when the
    // new one is missing.
    activeUpgradesLink.clear();
    if (!database) {
        platform::Log::Error("[Perks]: Upgrades database is missing; no upgrade is registered!");
        return;
    }
    for (const auto& upgrade : database->upgrades) {
        if (!upgrade) continue;
        // Every entry gets the record of its type, so a second entry of a type shares the first's level.
        UpgradeSavableObject* record =
            Velmora::SaveController::GetSaveObject<UpgradeSavableObject>(SaveKey(upgrade->UpgradeType()));
        // Level L selects stage L: a level past the last stage would run off the list (and L + 1 overflow).
        if (record)
            record->upgradeLevel = Velmora::LoadedInRange(
                record->upgradeLevel, 0, upgrade->UpgradesCount() - 1,
                SaveKey(upgrade->UpgradeType()) + " (" + upgrade->Title() + ") upgradeLevel");
        // Attached before Initialise, so the saved level is in place when the upgrade starts up.
        // Later entries of the same type get the record too, although the next line keeps them out
        // of the look-up.
        upgrade->SetSave(record);
        // The first entry of a type wins; later ones stay in the ActiveUpgrades list but are
        // neither initialised here nor found by type.
        if (activeUpgradesLink.contains(upgrade->UpgradeType())) continue;
        upgrade->Initialise();
        activeUpgradesLink.emplace(upgrade->UpgradeType(), upgrade.get());
    }
}

const std::vector<std::shared_ptr<BaseUpgrade>>& UpgradesController::ActiveUpgrades() {
    return database ? database->upgrades : NO_UPGRADES;
}

BaseUpgrade* UpgradesController::FindUpgrade(UpgradeType perkType) {
    const auto it = activeUpgradesLink.find(perkType);
    return it == activeUpgradesLink.end() ? nullptr : it->second;
}

BaseUpgrade* UpgradesController::GetUpgradeByType(UpgradeType perkType) {
    const auto it = activeUpgradesLink.find(perkType);
    if (it == activeUpgradesLink.end()) {
        platform::Log::Error("[Perks]: Upgrade with type " + Velmora::Upgrades::UpgradeTypeName(perkType) +
                             " isn't registered!");
        return nullptr;
    }
    return it->second;
}
