#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/base_upgrade.h"

class DataNode;

namespace Velmora::Upgrades {

/// The upgrades asset: every upgrade in display order.
class UpgradesDatabase {
public:
    std::vector<std::shared_ptr<BaseUpgrade>> upgrades;

    /// Reads {"upgrades": [ {"upgradeType": "ProfitUp", "title": …, "icon": …, "zoneUpgradePrices":
    /// [[…], …], "upgrades": [stage, …]}, … ]}, each entry as the kind its type names; throws DataError
    /// naming the file and path when it is wrong.
    static std::shared_ptr<UpgradesDatabase> FromData(const DataNode& root);
    /// Reads "upgrades.json" from the assets folder.
    static std::shared_ptr<UpgradesDatabase> Load(const std::string& assetsDir);
    /// A new empty asset of the kind that `type` names (none for None).
    static std::shared_ptr<BaseUpgrade> CreateUpgrade(Velmora::Upgrades::UpgradeType type);
};

}  // namespace Velmora::Upgrades
