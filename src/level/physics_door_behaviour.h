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
/// people walk through. The player stepping out of it on the zone's side is in the zone.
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

    /// Seconds after the last contact that the doorway counts as clear.
    static constexpr float CLEAR_AFTER = 0.3f;

    void Awake() override;
    void Start() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    /// Someone (the player, a customer, a worker) is passing through the open door.
    bool SomeoneInDoorway() const;

    /// Opens (true) or shuts the door.
    void SetState(bool state);

private:
    float lastContact_ = -1.0f;
};
