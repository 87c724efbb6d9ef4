#pragma once

#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
}

namespace Velmora {

/// Something that keeps raw pointers to scene objects it does not own (a pool's copies, its container)
/// and must hear when the engine frees one of them.
class IPoolLinkOwner {
public:
    /// `object` is being freed; drop every pointer to it (do not touch it any more).
    virtual void OnLinkedObjectReleased(platform::GameObject& object) = 0;

protected:
    ~IPoolLinkOwner() = default;
};

/// Hidden component on pooled copies and pool containers. Its destructor runs whenever its object is
/// freed (also an object that was never active, so never awoken), and tells every watching owner, so
/// pools never hold a dangling pointer to a copy that other code destroyed.
class PoolObjectLink final : public platform::Component {
public:
    ~PoolObjectLink() override;

    /// Makes `owner` hear of the release of `object` (adds the link on first use; no duplicates).
    static PoolObjectLink& Watch(platform::GameObject& object, IPoolLinkOwner& owner);
    /// Stops `owner` hearing of `object`.
    static void Unwatch(platform::GameObject& object, IPoolLinkOwner& owner);
    /// Stops `owner` hearing of this link's object. Safe while that object is being freed, when looking
    /// the link up among its components is not.
    void RemoveOwner(IPoolLinkOwner& owner);

private:
    platform::GameObject* object_ = nullptr;
    std::vector<IPoolLinkOwner*> owners_;
};

}  // namespace Velmora
