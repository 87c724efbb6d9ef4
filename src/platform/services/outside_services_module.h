#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/services/outside_services.h"

namespace platform {

/// Engine module that runs the outside services for one run of the game: it uses the services already
/// installed as current (a test's) or creates them on the data folder, and moves their clocks at the start
/// of every frame by the unscaled frame time, so what they answer reaches the game's Update of that frame.
/// Headless engines deliver synchronously (reproducible runs); windowed ones let answers arrive freely.
class OutsideServicesModule : public EngineModule {
public:
    explicit OutsideServicesModule(Engine& engine);
    ~OutsideServicesModule() override;

    /// The services of the current engine, creating the module on first use (main thread only).
    static OutsideServices& Get();

    OutsideServices& Services() { return *services_; }

    void OnInputStep() override;
    void OnShutdown() override;

private:
    std::unique_ptr<OutsideServices> owned_;
    OutsideServices* services_ = nullptr;
};

}  // namespace platform
