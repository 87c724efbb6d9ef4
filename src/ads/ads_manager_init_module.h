#pragma once

#include "ads/ads_settings.h"
#include "core/startup/init_module.h"

namespace Velmora {

/// Start-up module of the ad facade: initialises it with its settings, loading ads at once when asked.
class AdsManagerInitModule : public InitModule {
public:
    AdsManagerInitModule() : InitModule("Ads Manager") {}
    void CreateComponent(Initialiser& initialiser) override;

    AdsSettings settings;
    bool loadAdOnStart = true;
};

}  // namespace Velmora
