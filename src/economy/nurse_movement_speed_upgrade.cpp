/*
 * Reads the workers' movement levels from data. FromData on the upgrade passes the stage reader to
 * ReadUpgrade, and that reader fills the shared base fields first, then four floats, each with its
 * own allowed range.
 */
#include "economy/nurse_movement_speed_upgrade.h"

namespace Velmora::Upgrades {

NurseMovementSpeedStage NurseMovementSpeedStage::FromData(const DataNode& node) {
    NurseMovementSpeedStage stage;
    stage.ReadBase(node);
    stage.nurseMovementSpeed = node.Float("nurseMovementSpeed", {0.0f, 1000.0f});
    stage.nurseAngularSpeed = node.Float("nurseAngularSpeed", {0.0f, 100000.0f});
    stage.nurseAcceleration = node.Float("nurseAcceleration", {0.0f, 10000.0f});
    stage.nurseBlendTreeMultiplier = node.Float("nurseBlendTreeMultiplier", {0.0f, 100.0f});
    return stage;
}

void NurseMovementSpeedUpgrade::FromData(const DataNode& node) {
    ReadUpgrade(node, &NurseMovementSpeedStage::FromData);
}

}  // namespace Velmora::Upgrades
