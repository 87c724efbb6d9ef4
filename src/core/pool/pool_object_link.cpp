/*
 * Ties an object's lifetime to the pools that point at it: Watch attaches one link per object and
 * adds owners, and the link's destruction tells those still listed.
 */
#include "core/pool/pool_object_link.h"

#include <algorithm>
#include <utility>

#include "platform/game_object.h"

namespace Velmora {

PoolObjectLink::~PoolObjectLink() {
    // Taken out first: an owner may unwatch other objects while it hears of this one.
    std::vector<IPoolLinkOwner*> owners;
    owners.swap(owners_);
    for (IPoolLinkOwner* owner : owners) owner->OnLinkedObjectReleased(*object_);
}

PoolObjectLink& PoolObjectLink::Watch(platform::GameObject& object, IPoolLinkOwner& owner) {
    PoolObjectLink* link = object.GetComponent<PoolObjectLink>();
    if (!link) {
        link = &object.AddComponent<PoolObjectLink>();
        link->object_ = &object;
    }
    // A second entry would notify the owner twice.
    if (std::find(link->owners_.begin(), link->owners_.end(), &owner) == link->owners_.end())
        link->owners_.push_back(&owner);
    return *link;
}

void PoolObjectLink::Unwatch(platform::GameObject& object, IPoolLinkOwner& owner) {
    if (PoolObjectLink* link = object.GetComponent<PoolObjectLink>()) link->RemoveOwner(owner);
}

// An absent owner changes nothing; the link itself stays on the object, even without owners.
void PoolObjectLink::RemoveOwner(IPoolLinkOwner& owner) {
    std::erase(owners_, &owner);
}

}  // namespace Velmora
