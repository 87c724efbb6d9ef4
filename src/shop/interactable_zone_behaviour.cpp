/*
 * Filters trigger events down to the tagged player and passes them to the linked station. Entry
 * reports at once and restarts the timer, staying reports again when the timer reaches
 * reportInterval, and leaving calls OnZoneExit. Without a linked station, only the zone's own
 * state is updated.
 */
#include "shop/interactable_zone_behaviour.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/time.h"
#include "shop/shop_links.h"

ShopPlayer* InteractableZoneBehaviour::PlayerOf(platform::Collider& other) {
    if (!other.CompareTag("Player")) return nullptr;
    return other.gameObject().GetComponentInParent<ShopPlayer>();
}

void InteractableZoneBehaviour::OnTriggerEnter(platform::Collider& other) {
    ShopPlayer* player = PlayerOf(other);
    if (!player) return;
    playerInside = player;
    sinceReport = 0.0f;
    if (linkedZone) linkedZone->OnZoneEnter(player);
}

void InteractableZoneBehaviour::OnTriggerStay(platform::Collider& other) {
    ShopPlayer* player = PlayerOf(other);
    if (!player) return;
    playerInside = player;
    // Adds one physics step per call: with an interval of 0.1 s and a step of 0.02 s, every fifth
    // call reports.
    sinceReport += platform::Time::fixedDeltaTime();
    // A tiny allowance keeps float sums of the fixed step from slipping one step late.
    if (reportInterval > 0.0f && sinceReport + 1e-4f < reportInterval) return;
    sinceReport = 0.0f;
    if (linkedZone) linkedZone->OnZoneEnter(player);
}

void InteractableZoneBehaviour::OnTriggerExit(platform::Collider& other) {
    ShopPlayer* player = PlayerOf(other);
    if (!player) return;
    playerInside = nullptr;
    if (linkedZone) linkedZone->OnZoneExit(player);
}

void InteractableZoneBehaviour::OnDisable() {
    playerInside = nullptr;
}
