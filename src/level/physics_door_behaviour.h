#pragma once

#include "platform/component.h"

namespace platform {
class AudioSource;
class BoxCollider;
class Collider;
class Rigidbody;
}  // namespace platform

class Zone;

/// A zone's door: solid while the zone is locked; once the zone opens, its leaves swing under physics and
/// people walk through. Anything leaving its volume brings the player's current zone back into 1…3.
class PhysicsDoorBehaviour : public platform::Component {
public:
    platform::BoxCollider* leftDoorCollider = nullptr;
    platform::BoxCollider* rightDoorCollider = nullptr;
    platform::Rigidbody* leftDoorRigidbody = nullptr;
    platform::Rigidbody* rightDoorRigidbody = nullptr;
    platform::AudioSource* leftRoomMusic = nullptr;
    platform::AudioSource* rightRoomMusic = nullptr;
    /// The door's own volume: blocks the doorway while shut, a trigger once open; found on the door when
    /// unset.
    platform::Collider* doorCollider = nullptr;
    /// The zone on the door's parent.
    Zone* zone = nullptr;
    /// The door is open.
    bool isActive = false;

    void Awake() override;
    void Start() override;
    void OnTriggerExit(platform::Collider& other) override;

    /// Opens (true) or shuts the door.
    void SetState(bool state);
};
