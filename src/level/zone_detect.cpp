/*
 * Records the zone volume a collider tagged Player enters; leaving resets nothing here.
 */
#include "level/zone_detect.h"

#include "level/level_player.h"
#include "platform/physics/collider.h"
#include "player/player_behavior.h"

void ZoneDetect::OnTriggerEnter(platform::Collider& other) {
    if (other.CompareTag("Player")) PlayerBehavior::currentZoneID = Id;
}
