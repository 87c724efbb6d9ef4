/*
 * Builds carrying-capacity stages from data: ReadUpgrade receives the stage reader, which fills
 * the common fields first and then the capacity.
 */
#include "economy/character_strength_upgrade.h"

namespace Velmora::Upgrades {

CharacterStrengthUpgradeStage CharacterStrengthUpgradeStage::FromData(const DataNode& node) {
    CharacterStrengthUpgradeStage stage;
    stage.ReadBase(node);
    stage.itemsCapacity = node.Int("itemsCapacity", {1, 1000});
    return stage;
}

void CharacterStrengthUpgrade::FromData(const DataNode& node) {
    ReadUpgrade(node, &CharacterStrengthUpgradeStage::FromData);
}

}  // namespace Velmora::Upgrades
