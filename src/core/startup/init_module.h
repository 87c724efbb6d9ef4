#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/prefab.h"

namespace Velmora {

class Initialiser;

/// One start-up module of the framework bootstrap. All modules' CreateComponent run (in list order)
/// when the Initialiser is created, then all StartInit on its first frame.
class InitModule {
public:
    explicit InitModule(std::string name) : moduleName(std::move(name)) {}
    virtual ~InitModule() = default;

    /// Sets up the module's process-wide service on the initialiser object.
    virtual void CreateComponent(Initialiser& initialiser) = 0;
    /// Work that needs every module created first; most kinds have none.
    virtual void StartInit(Initialiser& /*initialiser*/) {}

    std::string moduleName;
};

/// A data asset that wants a call at start-up.
class IInitialized {
public:
    virtual ~IInitialized() = default;
    virtual void Init() = 0;
};

/// A data asset handed to the data-asset module; it may or may not implement IInitialized.
class ScriptableAsset {
public:
    explicit ScriptableAsset(std::string n) : name(std::move(n)) {}
    virtual ~ScriptableAsset() = default;
    std::string name;
};

/// Creates a copy of each template under the initialiser object.
class CustomTemplateInitModule : public InitModule {
public:
    explicit CustomTemplateInitModule(std::string name = "Custom Templates") : InitModule(std::move(name)) {}
    void CreateComponent(Initialiser& initialiser) override;
    /// An invalid (empty) template is logged and skipped.
    std::vector<platform::Prefab> templates;
};

/// Calls Init() of each asset that implements IInitialized.
class DataAssetInitModule : public InitModule {
public:
    explicit DataAssetInitModule(std::string name = "Data Assets") : InitModule(std::move(name)) {}
    void CreateComponent(Initialiser& initialiser) override;
    /// Null entries and assets without IInitialized are logged and skipped.
    std::vector<std::shared_ptr<ScriptableAsset>> assets;
};

/// Frame rates the frame-rate module can choose; the value is the rate.
enum class AllowedFrameRates { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

/// Sets the target frame rate: the screen's refresh rate, or a fixed default.
class FrameRateInitModule : public InitModule {
public:
    FrameRateInitModule() : InitModule("Frame Rate Manager") {}
    void CreateComponent(Initialiser& initialiser) override;

    bool setFrameRateAutomatically = false;
    AllowedFrameRates defaultFrameRate = AllowedFrameRates::Rate60;
    /// Carried for the settings asset; never applied.
    AllowedFrameRates batterySaveFrameRate = AllowedFrameRates::Rate30;
};

/// The ordered list of start-up modules; the list and its order are data.
class ProjectInitSettings {
public:
    /// CreateComponent of every module, in list order.
    void Init(Initialiser& initialiser);
    std::vector<std::shared_ptr<InitModule>> initModules;
};

}  // namespace Velmora
