/*
 * Holds the one process-wide event that announces a changed upgrade level, and the function that
 * raises it. The static reset drops the listeners, so no subscription outlives it.
 */
#include "economy/upgrades_events_handler.h"

#include "platform/statics.h"

namespace Velmora::Upgrades {

platform::Event<UpgradesEventsHandler, Velmora::Upgrades::UpgradeType, BaseUpgrade*>
    UpgradesEventsHandler::OnUpgraded;

TOYSHOP_STATIC_RESET({ UpgradesEventsHandler::OnUpgraded.Clear(); });

void UpgradesEventsHandler::Events::OnUpgraded(Velmora::Upgrades::UpgradeType upgradeType,
                                               BaseUpgrade* upgrade) {
    if (!UpgradesEventsHandler::OnUpgraded.Empty())
        UpgradesEventsHandler::OnUpgraded.Invoke(upgradeType, upgrade);
}

}  // namespace Velmora::Upgrades
