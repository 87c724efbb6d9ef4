/*
 * Defines the static hooks that customers call through, clears them together on a static reset,
 * and supplies the fallback for spawning.
 */
#include "customers/customer_links.h"

#include "level/level_controller.h"
#include "platform/statics.h"

std::function<const Item*(Item::Type)> CustomerLinks::getItem;
std::function<ICustomerIndicator*(const platform::Vector3&, Item::Type, int, bool)>
    CustomerLinks::spawnIndicator;
std::function<void(platform::GameObject&)> CustomerLinks::changeToBag;
std::function<platform::GameObject*(bool)> CustomerLinks::spawnCustomer;
std::function<void()> CustomerLinks::playMoneyParticle;
ClaimVIPBehaviour* CustomerLinks::claimVIPPanel = nullptr;
std::vector<VIPTargetIndicator*> CustomerLinks::vipIndicatorPanels;

// Names each static defined above. A new hook has to be added here too, or it would keep its old
// target, and whatever that captured, after a restart.
TOYSHOP_STATIC_RESET({
    CustomerLinks::getItem = nullptr;
    CustomerLinks::spawnIndicator = nullptr;
    CustomerLinks::changeToBag = nullptr;
    CustomerLinks::spawnCustomer = nullptr;
    CustomerLinks::playMoneyParticle = nullptr;
    CustomerLinks::claimVIPPanel = nullptr;
    CustomerLinks::vipIndicatorPanels.clear();
});

platform::GameObject* CustomerLinks::SpawnCustomer(bool vip) {
    // A set hook serves both kinds and receives the flag; the level controller is asked only when
    // there is none.
    if (spawnCustomer) return spawnCustomer(vip);
    return vip ? LevelController::SpawnVIP() : LevelController::SpawnVisitor();
}
