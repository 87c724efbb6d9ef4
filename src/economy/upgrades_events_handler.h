#pragma once

#include "economy/upgrade_type.h"
#include "platform/event.h"

namespace Velmora::Upgrades {

class BaseUpgrade;

/// The process-wide hub every owner of upgraded values listens to (the player, the level controller,
/// each zone, the office window while shown); each reacts only to its own types.
class UpgradesEventsHandler {
public:
    /// (type, asset) after a level of that asset changed.
    static platform::Event<UpgradesEventsHandler, Velmora::Upgrades::UpgradeType, BaseUpgrade*> OnUpgraded;

    /// Raising side of the hub.
    struct Events {
        /// Raises OnUpgraded when it has listeners.
        static void OnUpgraded(Velmora::Upgrades::UpgradeType upgradeType, BaseUpgrade* upgrade);
    };
};

}  // namespace Velmora::Upgrades
