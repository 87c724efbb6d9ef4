/*
 * Stores the volume's Id in PlayerBehavior::currentZoneID whenever a collider tagged "Player"
 * enters.
 */
#include "level/zone_detect.h"

#include "level/level_player.h"
#include "player/player_behavior.h"
#include "platform/physics/collider.h"

void ZoneDetect::OnTriggerEnter(platform::Collider& other) {
    if (other.CompareTag("Player")) PlayerBehavior::currentZoneID = Id;
}
