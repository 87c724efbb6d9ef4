#pragma once

#include <string>
#include <vector>

#include "economy/base_upgrade_stage.h"
#include "economy/upgrade_savable_object.h"
#include "economy/upgrade_type.h"
#include "platform/event.h"

class DataNode;
struct WorkerUpgradeLevelSave;

namespace Velmora::Upgrades {

/// What every upgrade offers the game. A zone is given as that zone's worker levels, and only for the
/// two worker kinds; null means the global level.
class IUpgrade {
public:
    virtual ~IUpgrade() = default;
    virtual Velmora::Upgrades::UpgradeType UpgradeType() const = 0;
    virtual const std::string& Title() const = 0;
    /// The stages in level order.
    virtual std::vector<const BaseUpgradeStage*> Upgrades() const = 0;
    virtual void Initialise() = 0;
    /// Raises the level by one; nothing at the last level.
    virtual void UpgradeStage(WorkerUpgradeLevelSave* zone) = 0;
};

/// An upgrade asset: its kind, title and icon, per-zone office prices, and the link to its saved level.
/// Level L selects stage L; level 0 is the state before any purchase.
class BaseUpgrade : public IUpgrade {
public:
    /// Office prices of one zone, indexed by level: raising from level L costs price[L + 1].
    struct ZoneUpgradePrices {
        std::vector<int> price;
    };

    /// Per-zone price lists, indexed by zone id.
    std::vector<ZoneUpgradePrices> zoneUpgradePrices;
    Velmora::Upgrades::UpgradeType upgradeType = Velmora::Upgrades::UpgradeType::None;
    std::string title;
    /// Sprite id of the upgrade's icon.
    std::string icon;

    Velmora::Upgrades::UpgradeType UpgradeType() const override { return upgradeType; }
    const std::string& Title() const override { return title; }
    const std::string& Icon() const { return icon; }

    /// The saved global level; 0 (with an error logged) before the registry linked the record.
    int UpgradeLevel() const;
    /// Writes the saved global level and marks the save dirty.
    void SetUpgradeLevel(int level);

    std::vector<const BaseUpgradeStage*> Upgrades() const override;
    /// Number of stages.
    virtual int UpgradesCount() const = 0;
    /// Stage `index`, or none outside the list.
    virtual const BaseUpgradeStage* StageAt(int index) const = 0;
    virtual BaseUpgradeStage* StageAt(int index) = 0;

    /// True when no level is left to buy.
    bool IsMaxedOut() const { return UpgradeLevel() + 1 >= UpgradesCount(); }
    /// The stage of the global level, or none when that level is outside the list.
    const BaseUpgradeStage* CurrentStage() const { return StageAt(UpgradeLevel()); }
    /// The stage after the global level, or none at the last level.
    const BaseUpgradeStage* NextStage() const;

    /// The level a call for `zone` reads: the zone's own level for the worker kinds, else the global one.
    int LevelFor(const WorkerUpgradeLevelSave* zone) const;
    /// The price of stage `level`, or -1 outside the list.
    int GetUpgradeCost(int level) const;
    /// The picture of stage `level`, or "" outside the list.
    std::string GetPreviewImage(int level) const;
    /// The office price of raising from `level` in zone `zoneId` (price list `zoneId`, entry level + 1);
    /// -1, with one log line, when the asset has no such price.
    int GetZonePrice(int zoneId, int level) const;

    /// Links the saved level.
    virtual void SetSave(UpgradeSavableObject* record) { save = record; }
    UpgradeSavableObject* Save() const { return save; }
    /// Back to level 0, then the upgraded notifications; no game flow calls it.
    virtual void ResetUpgrade();

    /// Listeners of this asset alone; they run before the process-wide event.
    platform::Event<BaseUpgrade> OnUpgraded;
    /// Runs this asset's listeners, then raises UpgradesEventsHandler::OnUpgraded.
    void InvokeOnUpgraded();

    /// Reads title, icon and the zone price lists of an upgrade entry; throws DataError when wrong.
    void ReadBase(const DataNode& node);

protected:
    /// The shared body of every kind's UpgradeStage: raise the level `zone` selects, then notify.
    void RaiseLevel(WorkerUpgradeLevelSave* zone);

    UpgradeSavableObject* save = nullptr;
};

}  // namespace Velmora::Upgrades
