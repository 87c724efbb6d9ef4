#pragma once

#include "core/save/record_fields.h"

/// A zone's levels of the two worker upgrades, saved inside the zone's own record.
struct WorkerUpgradeLevelSave {
    int SpeedUpgradeLevel = 0;
    int StrengthUpgradeLevel = 0;
    TOYSHOP_RECORD_FIELDS(SpeedUpgradeLevel, StrengthUpgradeLevel)
};
