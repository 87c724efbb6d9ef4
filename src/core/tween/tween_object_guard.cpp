#include "core/tween/tween_object_guard.h"

#include "platform/game_object.h"

namespace Velmora {

TweenTarget::TweenTarget(platform::GameObject& object)
    : object_(&object), alive_(TweenObjectGuard::Of(object).alive) {}

TweenTarget::TweenTarget(platform::Component& component) : TweenTarget(component.gameObject()) {
    component_ = &component;
}

bool TweenTarget::Exists() const {
    if (!alive_ || !*alive_ || object_->destroyed()) return false;
    if (component_ == nullptr) return true;
    // The object is alive, so its component list is safe to read; a removed component is no longer in it.
    for (const auto& component : object_->components())
        if (component.get() == component_) return !component_->destroyed();
    return false;
}

TweenObjectGuard& TweenObjectGuard::Of(platform::GameObject& object) {
    if (TweenObjectGuard* guard = object.GetComponent<TweenObjectGuard>()) return *guard;
    return object.AddComponent<TweenObjectGuard>();
}

}  // namespace Velmora
