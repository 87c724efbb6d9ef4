/*
 * Reads carrying-capacity levels from data through ReadUpgrade; a stage takes its base fields,
 * then a whole number from 1 to 1000.
 */
#include "economy/nurse_strength_upgrade.h"

namespace Velmora::Upgrades {

NurseStrengthStage NurseStrengthStage::FromData(const DataNode& node) {
    NurseStrengthStage stage;
    stage.ReadBase(node);
    stage.nurseStrength = node.Int("nurseStrength", {1, 1000});
    return stage;
}

void NurseStrengthUpgrade::FromData(const DataNode& node) {
    ReadUpgrade(node, &NurseStrengthStage::FromData);
}

}  // namespace Velmora::Upgrades
