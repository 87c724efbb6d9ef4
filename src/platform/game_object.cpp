/*
 * Passes changes to an object's active flag and component list on to the engine, which does the
 * follow-up work.
 */
#include "platform/game_object.h"

#include "platform/engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::uint64_t id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->PropagateActive(*this);
}

// Owner and hook bits are set before the engine is told, since OnComponentAttached is handed
// nothing but the component.
void GameObject::Attach(std::unique_ptr<Component> component, unsigned hooks) {
    Component& c = *component;
    c.gameObject_ = this;
    c.hooks_ = hooks;
    if (hooks & Component::HOOK_TRIGGER_STAY) {
        ++triggerStayHooks_;
        ++engine_->triggerStayVersion_;
    }
    components_.push_back(std::move(component));
    engine_->OnComponentAttached(c);
}

}  // namespace platform
