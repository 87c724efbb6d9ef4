#include "ads/ads_manager_init_module.h"

#include "ads/ads_manager.h"
#include "core/startup/initialiser.h"

namespace Velmora {

void AdsManagerInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    AdsManager::Init(settings, loadAdOnStart);
    // The bootstrap shows the banner once the game scene may activate.
    Initialiser::showBanner = [] { AdsManager::ShowSmartBanner(); };
}

}  // namespace Velmora
