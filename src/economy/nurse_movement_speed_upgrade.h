#pragma once

#include "economy/upgrade.h"

namespace Velmora::Upgrades {

/// One level of the workers' movement.
class NurseMovementSpeedStage : public BaseUpgradeStage {
public:
    float nurseMovementSpeed = 0.0f;
    float nurseAngularSpeed = 0.0f;
    float nurseAcceleration = 0.0f;
    float nurseBlendTreeMultiplier = 0.0f;

    float NurseMovementSpeed() const { return nurseMovementSpeed; }
    float NurseAngularSpeed() const { return nurseAngularSpeed; }
    float NurseAcceleration() const { return nurseAcceleration; }
    float NurseBlendTreeMultiplier() const { return nurseBlendTreeMultiplier; }

    /// Reads one stage entry; throws DataError when it is wrong.
    static NurseMovementSpeedStage FromData(const DataNode& node);
};

/// The movement of a zone's workers (levelled per zone).
class NurseMovementSpeedUpgrade : public Upgrade<NurseMovementSpeedStage> {
public:
    NurseMovementSpeedUpgrade() { upgradeType = Velmora::Upgrades::UpgradeType::NurseSpeed; }
    /// Reads an entry of kind NurseSpeed; throws DataError when it is wrong.
    void FromData(const DataNode& node);
};

}  // namespace Velmora::Upgrades
