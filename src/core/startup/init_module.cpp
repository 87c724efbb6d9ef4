/*
 * Holds the work of the start-up modules that need little code of their own. ProjectInitSettings
 * walks its list and hands each module the initialiser, and the module then configures a
 * process-wide service or builds objects beneath the initialiser. Bad entries are logged or passed
 * over, so one of them does not stop the rest.
 */
#include "core/startup/init_module.h"

#include "core/save/prefs_settings.h"
#include "core/startup/initialiser.h"
#include "core/startup/prefs_init_module.h"
#include "core/startup/tween_init_module.h"
#include "core/tween/ease.h"
#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/services/application.h"

namespace Velmora {

void ProjectInitSettings::Init(Initialiser& initialiser) {
    // List order is the only ordering there is: a module that relies on another's service must
    // stand after it.
    for (const auto& module : initModules)
        if (module) module->CreateComponent(initialiser);
}

void CustomTemplateInitModule::CreateComponent(Initialiser& initialiser) {
    for (const platform::Prefab& prefab : templates) {
        if (!prefab.valid()) {
            platform::Log::Error("[Initialiser]: Prefab can't be null!");
            continue;
        }
        platform::Engine::Current().Instantiate(prefab, &initialiser.transform());
    }
}

void DataAssetInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    for (const auto& asset : assets) {
        if (!asset) {
            platform::Log::Error("[Initialiser]: Scriptable object can't be null!");
            continue;
        }
        // ScriptableAsset and IInitialized are unrelated bases, so only a run-time cast can tell
        // whether an asset has both.
        if (auto* initialised = dynamic_cast<IInitialized*>(asset.get())) {
            initialised->Init();
        } else {
            platform::Log::Error("[Initialiser]: Object " + asset->name +
                                 " should implement IInitialized interface!");
        }
    }
}

void FrameRateInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    // The enum's values are the rates themselves, so Rate60 casts straight to 60.
    platform::Application::SetTargetFrameRate(setFrameRateAutomatically
                                                  ? platform::Screen::currentRefreshRate()
                                                  : static_cast<int>(defaultFrameRate));
}

void TweenInitModule::CreateComponent(Initialiser& initialiser) {
    initialiser.gameObject().AddComponent<Tween>();
    Tween::Init(tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount, enableSystemLogs);
    Ease::Initialise(easingSettings.get());
}

void PrefsInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    if (prefsSettings) prefsSettings->Init();
}

}  // namespace Velmora
