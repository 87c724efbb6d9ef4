/*
 * Reads the player's speed levels from data: ReadUpgrade receives the stage reader, which fills
 * the shared base fields, then two floats with their allowed ranges.
 */
#include "economy/movement_speed_upgrade.h"

namespace Velmora::Upgrades {

MovementSpeedStage MovementSpeedStage::FromData(const DataNode& node) {
    MovementSpeedStage stage;
    stage.ReadBase(node);
    stage.playerMovementSpeed = node.Float("playerMovementSpeed", {0.0f, 1000.0f});
    stage.playerAcceleration = node.Float("playerAcceleration", {0.0f, 10000.0f});
    return stage;
}

void MovementSpeedUpgrade::FromData(const DataNode& node) {
    ReadUpgrade(node, &MovementSpeedStage::FromData);
}

}  // namespace Velmora::Upgrades
