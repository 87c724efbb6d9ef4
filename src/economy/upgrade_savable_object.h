#pragma once

#include "core/save/record_fields.h"
#include "core/save/save_object.h"

namespace Velmora::Upgrades {

/// The saved level of one upgrade, under "upgrades:" + the hash of the type's name.
struct UpgradeSavableObject : Velmora::ISaveObject {
    int upgradeLevel = 0;
    TOYSHOP_RECORD_FIELDS(upgradeLevel)
};

}  // namespace Velmora::Upgrades
