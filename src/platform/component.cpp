/*
 * Forwards a component's requests to its GameObject and that object's engine, so gameObject_ must
 * be set before any of these calls.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until awoken_ is set only the flag changes; after that the engine is told at once, with
    // enabled_ already updated.
    if (awoken_) gameObject_->engine().RefreshLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Refusal returns an empty handle and the routine is dropped, not queued.
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        Log::Warning("[Routine]: cannot start a routine on " + name() + " while it is inactive");
        return {};
    }
    return gameObject_->engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    gameObject_->engine().routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    gameObject_->engine().routines().StopAll(this);
}

}  // namespace platform
