#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/base_upgrade.h"
#include "economy/upgrade_type.h"
#include "economy/upgrades_database.h"
#include "platform/component.h"

/// The registry of upgrades: links each asset to its saved level and finds upgrades by type. A
/// component of the game scene; after Initialise its state is process-wide and the look-ups static.
/// Consumers fetch their upgrade once at their own initialisation, apply its current stage, and listen
/// to Velmora::Upgrades::UpgradesEventsHandler::OnUpgraded for later levels.
class UpgradesController : public platform::Component {
public:
    /// Prefix of every upgrade's save key; the decimal hash of the type's name follows.
    static constexpr std::string_view SAVE_UNIQUE_IDENTIFIER = "upgrades:";

    /// The upgrades asset (set by the scene builder before start-up).
    std::shared_ptr<Velmora::Upgrades::UpgradesDatabase> upgradesDatabase;

    /// Start-up step (after the save store and the currencies, before the level): links every asset
    /// to its record and registers the first asset of each type.
    void Initialise();

    /// Every upgrade of the asset, in its order.
    static const std::vector<std::shared_ptr<Velmora::Upgrades::BaseUpgrade>>& ActiveUpgrades();
    /// The registered upgrade of `perkType`, or none with an error logged.
    static Velmora::Upgrades::BaseUpgrade* GetUpgradeByType(Velmora::Upgrades::UpgradeType perkType);
    /// The registered upgrade of `perkType`, or none (silently: for callers to whom a missing one is fine).
    static Velmora::Upgrades::BaseUpgrade* FindUpgrade(Velmora::Upgrades::UpgradeType perkType);
    /// The registered upgrade as a T; none when unregistered (logged) or of another kind (silent).
    template <class T>
    static T* GetUpgrade(Velmora::Upgrades::UpgradeType type) {
        return dynamic_cast<T*>(GetUpgradeByType(type));
    }
    /// "upgrades:".
    static std::string_view UniqueSaveName() { return SAVE_UNIQUE_IDENTIFIER; }
    /// The save key of a type: "upgrades:" + the decimal hash of its name.
    static std::string SaveKey(Velmora::Upgrades::UpgradeType type);

    static void ResetStatics();

private:
    static std::shared_ptr<Velmora::Upgrades::UpgradesDatabase> database;
    static std::map<Velmora::Upgrades::UpgradeType, Velmora::Upgrades::BaseUpgrade*> activeUpgradesLink;
};
