/*
 * Switches a doorway between a solid barrier and a trigger with swinging leaves, and follows who
 * passes through it. SetState makes the switch; while bodies stay in the trigger, the time of the
 * last contact is refreshed, and SomeoneInDoorway compares it with the clock. When the player
 * leaves the trigger, the side it left on decides whether the current zone changes.
 */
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
#include "platform/time.h"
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
        // A leaf without a collider is skipped whole, so its body keeps its kinematic flag.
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

void PhysicsDoorBehaviour::OnTriggerStay(platform::Collider& other) {
    const platform::GameObject& actor =
        other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (actor.CompareTag("Player") || actor.CompareTag("Visitor") || actor.CompareTag("VIP") ||
        actor.CompareTag("Worker"))
        lastContact_ = platform::Time::time();
}

bool PhysicsDoorBehaviour::SomeoneInDoorway() const {
    // The starting value of -1 means no contact so far. With a last contact at 10.0 s, the doorway
    // is still taken at 10.2 s and clear at 10.4 s.
    return isActive && lastContact_ >= 0.0f && platform::Time::time() - lastContact_ <= CLEAR_AFTER;
}

void PhysicsDoorBehaviour::OnTriggerExit(platform::Collider& other) {
    // Only the player's own passage names its zone: customers walking through must not move the player
    // (and the zone's offers) into a zone it never entered. Stepping out on the zone's side of the door
    // puts the player in the zone; backing out keeps the zone the detectors named.
    const platform::GameObject& actor =
        other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (!actor.CompareTag("Player") || !zone) return;
    const platform::Vector3 door = transform().position();
    const platform::Vector3 out = actor.transform().position() - door;
    const platform::Vector3 in = zone->transform().position() - door;
    // The sign of the flat dot product tells the side; height is ignored. With the zone 5 along z
    // from the door, leaving at z +1 gives 5 and enters it, while leaving at z -1 gives -5 and
    // changes nothing.
    if (out.x * in.x + out.z * in.z > 0.0f) PlayerBehavior::currentZoneID = zone->id;
    ZoneLinks::OnPlayerZoneRefreshed.Invoke();
}
