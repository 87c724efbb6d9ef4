#include "economy/movement_speed_upgrade.h"

namespace Velmora::Upgrades {

MovementSpeedStage MovementSpeedStage::FromData(const DataNode& node) {
    MovementSpeedStage stage;
    stage.ReadBase(node);
    stage.playerMovementSpeed = node.Float("playerMovementSpeed");
    stage.playerAcceleration = node.Float("playerAcceleration");
    return stage;
}

void MovementSpeedUpgrade::FromData(const DataNode& node) {
    ReadUpgrade(node, &MovementSpeedStage::FromData);
}

}  // namespace Velmora::Upgrades
