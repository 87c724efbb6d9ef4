#pragma once

#include "economy/upgrade.h"

namespace Velmora::Upgrades {

/// One level of the player's speed.
class MovementSpeedStage : public BaseUpgradeStage {
public:
    float playerMovementSpeed = 0.0f;
    float playerAcceleration = 0.0f;

    float PlayerMovementSpeed() const { return playerMovementSpeed; }
    float PlayerAcceleration() const { return playerAcceleration; }

    /// Reads one stage entry; throws DataError when it is wrong.
    static MovementSpeedStage FromData(const DataNode& node);
};

/// The player's running speed and acceleration.
class MovementSpeedUpgrade : public Upgrade<MovementSpeedStage> {
public:
    MovementSpeedUpgrade() { upgradeType = Velmora::Upgrades::UpgradeType::PlayerMovementSpeed; }
    /// Reads an entry of kind PlayerMovementSpeed; throws DataError when it is wrong.
    void FromData(const DataNode& node);
};

}  // namespace Velmora::Upgrades
