#pragma once

#include "platform/event.h"

class DoorBehaviour;
class PhysicsDoorBehaviour;
class Zone;

/// Where zones and doors reach the HUD, which is set up around them: it listens to these events.
/// Everything is cleared on restart.
struct ZoneLinks {
    /// A zone's worker count changed or the player walked out through its main door: the HUD shows the
    /// zone's `activeNursesAmount` followed by " / 3".
    static platform::Event<platform::RaisedBy<Zone, DoorBehaviour>, Zone&> OnWorkerCountShown;
    /// Something left a zone door's volume and the player's current zone may have changed: the HUD
    /// refreshes its collectable-money label.
    static platform::Event<PhysicsDoorBehaviour> OnPlayerZoneRefreshed;
    /// Five seconds after a zone other than the first was bought: the rate-us page opens unless the
    /// player has rated the game already.
    static platform::Event<Zone> OnRateUsDue;
    /// A zone was bought (its pad paid in full): what waits for a level to be complete looks again.
    static platform::Event<Zone, Zone&> OnZoneBought;
};
