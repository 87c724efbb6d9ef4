#pragma once

#include "platform/component.h"

namespace platform {
class Collider;
}

class ShopPlayer;

/// A station that reacts to the player standing in its interaction zone.
class IInteractableZone {
public:
    virtual ~IInteractableZone() = default;
    /// The player is inside (reported on entry and then at the zone's report rhythm).
    virtual void OnZoneEnter(ShopPlayer* player) = 0;
    /// The player left.
    virtual void OnZoneExit(ShopPlayer* player) = 0;
};

/// The trigger volume in front of a station: it reports the player (an object tagged "Player" carrying
/// a ShopPlayer) to its linked station on entry, again while the player stays, and on leaving.
/// With `reportInterval` 0 a staying player is reported every physics step; a station whose report
/// restarts a wait (the self-service counter's 0.1 s fill) sets a longer rhythm so a player standing
/// still lets the wait complete.
class InteractableZoneBehaviour : public platform::Component {
public:
    /// Seconds between two reports of a player who stays; 0 = every physics step.
    float reportInterval = 0.0f;

    /// Links the zone to the station it reports to.
    void Initialise(IInteractableZone* zone) { linkedZone = zone; }
    IInteractableZone* LinkedZone() const { return linkedZone; }
    /// The player inside, or none.
    ShopPlayer* PlayerInside() const { return playerInside; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDisable() override;

private:
    static ShopPlayer* PlayerOf(platform::Collider& other);

    IInteractableZone* linkedZone = nullptr;
    ShopPlayer* playerInside = nullptr;
    float sinceReport = 0.0f;
};
