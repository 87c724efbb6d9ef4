/*
 * Ties a set of outside services to an engine's life, borrowing the installed set or creating and
 * installing its own, and steps its clocks on each input step.
 */
#include "platform/services/outside_services_module.h"

#include "platform/files.h"
#include "platform/time.h"

namespace platform {

OutsideServicesModule::OutsideServicesModule(Engine& engine) {
    services_ = OutsideServices::Current();
    if (!services_) {
        owned_ = std::make_unique<OutsideServices>(Files::DataDir());
        services_ = owned_.get();
        OutsideServices::SetCurrent(services_);
        // The engine's mode is set first so that a "synchronous" entry in the settings file can
        // override it.
        services_->SetSynchronous(engine.config().headless);
        services_->LoadSettingsFile();
    }
}

OutsideServicesModule::~OutsideServicesModule() {
    // A borrowed set, or one installed since, stays current.
    if (owned_ && OutsideServices::Current() == owned_.get()) OutsideServices::SetCurrent(nullptr);
}

OutsideServices& OutsideServicesModule::Get() {
    return Engine::Current().Module<OutsideServicesModule>().Services();
}

void OutsideServicesModule::OnInputStep() {
    services_->Advance(Time::unscaledDeltaTime());
}

void OutsideServicesModule::OnShutdown() {
    // Answers still on their way must not reach components that are about to go.
    services_->SetSynchronous(true);
}

}  // namespace platform
