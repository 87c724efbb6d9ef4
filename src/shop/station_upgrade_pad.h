#pragma once

#include <cstddef>
#include <string>

namespace platform {
class Transform;
}
class TableBehaviour;

/// Replaces a station's upgrade pad with a fresh stall-upgrade pad at `place` (the station itself when
/// null), bound to the station as its upgrade target. The pad stays hidden and untouchable until the
/// tutorial is done. `logTag` names the station kind in log lines ("Dispenser", "Store Stall").
void OpenStationUpgradePad(TableBehaviour& station, platform::Transform* place, int upgradeLevel,
                           std::size_t upgradePriceCount, bool animation, const std::string& logTag);
