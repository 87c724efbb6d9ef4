#pragma once

#include <memory>

#include "core/startup/init_module.h"
#include "core/tween/easing_settings.h"

namespace Velmora {

/// Adds the tween scheduler to the initialiser object and sizes it; custom easing curves come with it.
class TweenInitModule : public InitModule {
public:
    TweenInitModule() : InitModule("Tween") {}
    void CreateComponent(Initialiser& initialiser) override;

    std::shared_ptr<EasingSettings> easingSettings;
    int tweensUpdateCount = 300;
    int tweensFixedUpdateCount = 30;
    int tweensLateUpdateCount = 0;
    bool enableSystemLogs = false;
};

}  // namespace Velmora
