#include "economy/nurse_movement_speed_upgrade.h"

namespace Velmora::Upgrades {

NurseMovementSpeedStage NurseMovementSpeedStage::FromData(const DataNode& node) {
    NurseMovementSpeedStage stage;
    stage.ReadBase(node);
    stage.nurseMovementSpeed = node.Float("nurseMovementSpeed");
    stage.nurseAngularSpeed = node.Float("nurseAngularSpeed");
    stage.nurseAcceleration = node.Float("nurseAcceleration");
    stage.nurseBlendTreeMultiplier = node.Float("nurseBlendTreeMultiplier");
    return stage;
}

void NurseMovementSpeedUpgrade::FromData(const DataNode& node) {
    ReadUpgrade(node, &NurseMovementSpeedStage::FromData);
}

}  // namespace Velmora::Upgrades
