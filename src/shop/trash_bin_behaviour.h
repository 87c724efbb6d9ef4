#pragma once

#include "platform/component.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

/// The bin the player empties carried trash into: walking in with trash starts the drop chain; a
/// player without trash is ignored.
class TrashBinBehaviour : public platform::Component {
public:
    /// The node trash flies into (the bin itself when unset).
    platform::Transform* container = nullptr;

    void OnTriggerEnter(platform::Collider& other) override;
};
