#pragma once

#include "economy/upgrade.h"

namespace Velmora::Upgrades {

/// One level of the player's carrying capacity.
class CharacterStrengthUpgradeStage : public BaseUpgradeStage {
public:
    int itemsCapacity = 0;

    int ItemsCapacity() const { return itemsCapacity; }

    /// Reads one stage entry; throws DataError when it is wrong.
    static CharacterStrengthUpgradeStage FromData(const DataNode& node);
};

/// How many items the player can carry.
class CharacterStrengthUpgrade : public Upgrade<CharacterStrengthUpgradeStage> {
public:
    CharacterStrengthUpgrade() { upgradeType = Velmora::Upgrades::UpgradeType::PlayerStrength; }
    /// Reads an entry of kind PlayerStrength; throws DataError when it is wrong.
    void FromData(const DataNode& node);
};

}  // namespace Velmora::Upgrades
