/*
 * Defines the three static zone events and registers the reset block that clears all of them.
 */
#include "level/zone_links.h"

#include "platform/statics.h"

platform::Event<Zone&> ZoneLinks::OnWorkerCountShown;
platform::Event<> ZoneLinks::OnPlayerZoneRefreshed;
platform::Event<> ZoneLinks::OnRateUsDue;

TOYSHOP_STATIC_RESET({
    ZoneLinks::OnWorkerCountShown.Clear();
    ZoneLinks::OnPlayerZoneRefreshed.Clear();
    ZoneLinks::OnRateUsDue.Clear();
});
