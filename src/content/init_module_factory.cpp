/*
 * Builds the list of start-up modules from startup.json by looking up each entry's kind in a table
 * of maker functions. Register adds to that table, and Load hands the matching maker the whole
 * entry, so a module's settings sit beside its kind in the same object. The makers read their own
 * settings; Load then applies the module name, which is common to all kinds. The table is shared
 * by the whole program, and a kind must be registered before the Load that meets it.
 */
#include "content/init_module_factory.h"

#include "ads/ads_manager_init_module.h"
#include "core/save/prefs_settings.h"
#include "core/startup/audio_controller_init_module.h"
#include "core/startup/floating_message.h"
#include "core/startup/prefs_init_module.h"
#include "core/startup/scene_loader.h"
#include "core/startup/tween_init_module.h"

using namespace Velmora;

namespace {

constexpr int MAX_TWEENS = 100'000;

AllowedFrameRates ParseFrameRate(const DataNode& node) {
    // The range only bounds the number; the switch then picks out the four rates, so 45 passes
    // this check and is refused by the default case.
    const int rate = node.AsInt({30, 120});
    switch (rate) {
        case 30:
            return AllowedFrameRates::Rate30;
        case 60:
            return AllowedFrameRates::Rate60;
        case 90:
            return AllowedFrameRates::Rate90;
        case 120:
            return AllowedFrameRates::Rate120;
        default:
            // No return follows the switch, so the function relies on Fail throwing rather than
            // returning.
            node.Fail("frame rate must be 30, 60, 90 or 120");
    }
}

void RegisterBuiltIns(std::map<std::string, InitModuleFactory::Maker>& m) {
    m["Tween"] = [](const DataNode& s) {
        auto module = std::make_shared<TweenInitModule>();
        // The scheduler sets aside a slot per tween up front: a billion of them is 15 GB before the first
        // frame. A busy scene runs a few hundred.
        module->tweensUpdateCount = s.Int("tweensUpdateCount", 300, {0, MAX_TWEENS});
        module->tweensFixedUpdateCount = s.Int("tweensFixedUpdateCount", 30, {0, MAX_TWEENS});
        module->tweensLateUpdateCount = s.Int("tweensLateUpdateCount", 0, {0, MAX_TWEENS});
        module->enableSystemLogs = s.Bool("enableSystemLogs", false);
        return module;
    };
    m["Prefs Settings"] = [](const DataNode&) {
        auto module = std::make_shared<PrefsInitModule>();
        module->prefsSettings = std::make_shared<PrefsSettings>(PrefsSettings::CreateDefault());
        return module;
    };
    m["Frame Rate Manager"] = [](const DataNode& s) {
        auto module = std::make_shared<FrameRateInitModule>();
        module->setFrameRateAutomatically = s.Bool("setFrameRateAutomatically", false);
        // An absent rate leaves the module's own default in place, so no fallback is named here.
        if (auto r = s.Optional("defaultFrameRate")) module->defaultFrameRate = ParseFrameRate(*r);
        if (auto r = s.Optional("batterySaveFrameRate")) module->batterySaveFrameRate = ParseFrameRate(*r);
        return module;
    };
    m["Audio Controller"] = [](const DataNode& s) {
        auto module = std::make_shared<AudioControllerInitModule>();
        module->playRandomMusic = s.Bool("playRandomMusic", true);
        return module;
    };
    m["Ads Manager"] = [](const DataNode& s) {
        auto module = std::make_shared<AdsManagerInitModule>();
        module->loadAdOnStart = s.Bool("loadAdOnStart", true);
        module->settings.interstitialShowingDelay =
            s.Float("interstitialShowingDelay", 30.0f, DataLimits::SECONDS);
        return module;
    };
    m["Floating Message"] = [](const DataNode&) { return std::make_shared<FloatingMessageInitModule>(); };
    m["Scene Loader"] = [](const DataNode& s) {
        auto module = std::make_shared<SceneLoaderInitModule>();
        module->loadSceneOnStart = s.Bool("loadSceneOnStart", false);
        module->firstScene = s.String("firstScene", "");
        return module;
    };
}

}  // namespace

std::map<std::string, InitModuleFactory::Maker>& InitModuleFactory::makers() {
    // Built on first use, so a Register call made during static initialisation still finds the
    // built-in kinds. The table is passed to RegisterBuiltIns by reference because calling
    // makers() from there would re-enter this same initialisation.
    static std::map<std::string, Maker> m = [] {
        std::map<std::string, Maker> built;
        RegisterBuiltIns(built);
        return built;
    }();
    return m;
}

void InitModuleFactory::Register(const std::string& kind, Maker maker) {
    // Assignment replaces a maker already held under this name, built-in ones included, so the
    // last registration wins.
    makers()[kind] = std::move(maker);
}

std::shared_ptr<ProjectInitSettings> InitModuleFactory::Load(const std::string& assetsDir) {
    const DataNode root = LoadDataFile(assetsDir, "startup.json");
    const DataNode list = root["initModules"];
    auto settings = std::make_shared<ProjectInitSettings>();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode entry = list[i];
        const std::string kind = entry.String("kind");
        auto it = makers().find(kind);
        // Fail has to throw here, since the iterator is dereferenced just below.
        if (it == makers().end()) entry["kind"].Fail("unknown start-up module \"" + kind + "\"");
        auto module = it->second(entry);
        // Read after the maker has run, because the fallback is the name the new module already
        // carries.
        module->moduleName = entry.String("moduleName", module->moduleName);
        settings->initModules.push_back(std::move(module));
    }
    return settings;
}
