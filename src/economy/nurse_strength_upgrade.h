#pragma once

#include "economy/upgrade.h"

namespace Velmora::Upgrades {

/// One level of the workers' carrying capacity.
class NurseStrengthStage : public BaseUpgradeStage {
public:
    int nurseStrength = 0;

    int NurseStrength() const { return nurseStrength; }

    /// Reads one stage entry; throws DataError when it is wrong.
    static NurseStrengthStage FromData(const DataNode& node);
};

/// How many items each worker of a zone can carry (levelled per zone).
class NurseStrengthUpgrade : public Upgrade<NurseStrengthStage> {
public:
    NurseStrengthUpgrade() { upgradeType = Velmora::Upgrades::UpgradeType::NurseStrength; }
    /// Reads an entry of kind NurseStrength; throws DataError when it is wrong.
    void FromData(const DataNode& node);
};

}  // namespace Velmora::Upgrades
