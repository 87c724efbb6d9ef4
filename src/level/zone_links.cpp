/*
 * Defines the zone events shared across the program and registers the block that empties them.
 */
#include "level/zone_links.h"

#include "platform/statics.h"

platform::Event<platform::RaisedBy<Zone, DoorBehaviour>, Zone&> ZoneLinks::OnWorkerCountShown;
platform::Event<PhysicsDoorBehaviour> ZoneLinks::OnPlayerZoneRefreshed;
platform::Event<Zone> ZoneLinks::OnRateUsDue;
platform::Event<Zone, Zone&> ZoneLinks::OnZoneBought;

// A new event needs its own Clear line here.
TOYSHOP_STATIC_RESET({
    ZoneLinks::OnWorkerCountShown.Clear();
    ZoneLinks::OnPlayerZoneRefreshed.Clear();
    ZoneLinks::OnRateUsDue.Clear();
    ZoneLinks::OnZoneBought.Clear();
});
