#pragma once

#include <memory>

#include "core/save/prefs_settings.h"
#include "core/startup/init_module.h"

namespace Velmora {

/// Registers the settings asset (vibration, volume) and loads its values from the preference store.
class PrefsInitModule : public InitModule {
public:
    PrefsInitModule() : InitModule("Prefs Settings") {}
    void CreateComponent(Initialiser& initialiser) override;

    std::shared_ptr<PrefsSettings> prefsSettings;
};

}  // namespace Velmora
