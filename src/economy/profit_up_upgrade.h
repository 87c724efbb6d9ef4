#pragma once

#include "economy/upgrade.h"

namespace Velmora::Upgrades {

/// One level of the profit multiplier.
class ProfitUpStage : public BaseUpgradeStage {
public:
    float profitMultiplier = 0.0f;

    float ProfitMultiplier() const { return profitMultiplier; }

    /// Reads one stage entry; throws DataError when it is wrong.
    static ProfitUpStage FromData(const DataNode& node);
};

/// The factor on every payout scaled by profit.
class ProfitUpUpgrade : public Upgrade<ProfitUpStage> {
public:
    ProfitUpUpgrade() { upgradeType = Velmora::Upgrades::UpgradeType::ProfitUp; }
    /// Reads an entry of kind ProfitUp; throws DataError when it is wrong.
    void FromData(const DataNode& node);
};

}  // namespace Velmora::Upgrades
