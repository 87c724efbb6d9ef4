#include "core/tween/tween_object_guard.h"

#include "platform/game_object.h"

namespace Velmora {

TweenTarget::TweenTarget(platform::GameObject& object)
    : object_(&object), alive_(TweenObjectGuard::Of(object).alive) {}

bool TweenTarget::Exists() const { return alive_ && *alive_ && !object_->destroyed(); }

TweenObjectGuard& TweenObjectGuard::Of(platform::GameObject& object) {
    if (TweenObjectGuard* guard = object.GetComponent<TweenObjectGuard>()) return *guard;
    return object.AddComponent<TweenObjectGuard>();
}

}  // namespace Velmora
