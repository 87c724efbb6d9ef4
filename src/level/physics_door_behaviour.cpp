#include "level/physics_door_behaviour.h"

#include <algorithm>

#include "core/tween/scene_tweens.h"
#include "level/level_player.h"
#include "level/zone.h"
#include "level/zone_links.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"
#include "player/player_behavior.h"

void PhysicsDoorBehaviour::Awake() {
    if (platform::Transform* parent = transform().parent()) zone = parent->gameObject().GetComponent<Zone>();
    if (!doorCollider) doorCollider = GetComponent<platform::Collider>();
}

void PhysicsDoorBehaviour::Start() {
    if (zone && zone->id == 1 && leftRoomMusic) Velmora::DOVolume(*leftRoomMusic, 1.0f, 2.0f);
}

void PhysicsDoorBehaviour::SetState(bool state) {
    isActive = state;
    const auto leaf = [state](platform::BoxCollider* collider, platform::Rigidbody* body) {
        if (!collider) return;
        collider->SetEnabled(state);
        if (body) body->isKinematic = !state;
    };
    leaf(leftDoorCollider, leftDoorRigidbody);
    leaf(rightDoorCollider, rightDoorRigidbody);
    if (doorCollider) doorCollider->isTrigger = state;
    if (state) {
        if (leftRoomMusic) platform::AudioController::AddMusic(leftRoomMusic);
        if (rightRoomMusic) platform::AudioController::AddMusic(rightRoomMusic);
    }
}

void PhysicsDoorBehaviour::OnTriggerExit(platform::Collider& /*other*/) {
    PlayerBehavior::currentZoneID = std::clamp(PlayerBehavior::currentZoneID, 1, 3);
    ZoneLinks::OnPlayerZoneRefreshed.Invoke();
}
