#pragma once

#include <memory>

#include "platform/component.h"

namespace platform {
class GameObject;
}

namespace Velmora {

/// Lets a tween case know whether the object it animates still exists: scene objects are freed by the
/// engine, so cases hold this weak link instead of trusting a raw pointer.
class TweenTarget {
public:
    TweenTarget() = default;
    /// A link to `object` (adds the hidden guard component on first use).
    explicit TweenTarget(platform::GameObject& object);
    /// A link to one component: it also ends when the component alone is removed from its object.
    explicit TweenTarget(platform::Component& component);

    /// True when made for an object (a default link stands for no object).
    bool IsBound() const { return static_cast<bool>(alive_); }
    /// True while the object exists and has not been destroyed.
    bool Exists() const;
    platform::GameObject* object() const { return Exists() ? object_ : nullptr; }

private:
    platform::GameObject* object_ = nullptr;
    const platform::Component* component_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

/// The component behind TweenTarget: its destructor runs whenever its object is freed (even an object
/// that was never active), which clears the shared flag the cases watch.
class TweenObjectGuard final : public platform::Component {
public:
    ~TweenObjectGuard() override { *alive = false; }

    /// The guard of `object`, added when missing.
    static TweenObjectGuard& Of(platform::GameObject& object);

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Velmora
