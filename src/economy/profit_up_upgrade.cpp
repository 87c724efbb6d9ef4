/*
 * Reads profit levels from data through ReadUpgrade; a stage takes its base fields, then a
 * multiplier from 0 to 100.
 */
#include "economy/profit_up_upgrade.h"

namespace Velmora::Upgrades {

ProfitUpStage ProfitUpStage::FromData(const DataNode& node) {
    ProfitUpStage stage;
    stage.ReadBase(node);
    stage.profitMultiplier = node.Float("profitMultiplier", {0.0f, 100.0f});
    return stage;
}

void ProfitUpUpgrade::FromData(const DataNode& node) {
    ReadUpgrade(node, &ProfitUpStage::FromData);
}

}  // namespace Velmora::Upgrades
