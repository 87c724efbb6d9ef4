/*
 * Opens a door while someone is in its trigger volume and closes it after they leave.
 * OnTriggerStay records who is there, restarts the close timer and calls Open; OnTriggerExit
 * updates the record and may call Close; AutoCloseRoutine is the fallback when contact simply
 * stops. Open and Close are ignored while the leaves move, and isOpened changes only when a
 * movement ends. The player's contact with the door also updates the current zone.
 */
#include "level/door_behaviour.h"

#include <algorithm>

#include "core/tween/transform_tweens.h"
#include "core/tween/tween_case.h"
#include "level/level_player.h"
#include "level/zone.h"
#include "level/zone_links.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/transform.h"
#include "player/player_behavior.h"

using platform::GameObject;

namespace {

/// The object that carries the tag of whoever touched the volume: the collider's own object, or the
/// body it belongs to when the collider sits on an untagged child.
GameObject& ActorOf(platform::Collider& other) {
    GameObject& object = other.gameObject();
    if (object.CompareTag("Untagged"))
        if (platform::Rigidbody* body = other.attachedRigidbody()) return body->gameObject();
    return object;
}

}  // namespace

void DoorBehaviour::Awake() {
    // PutBack returns the door to this position, so it must already stand in its place when it
    // awakes.
    initialPos = transform().position();
}

void DoorBehaviour::OnDisable() {
    // Routines die with the object; the flag must not claim one is still running.
    justOpened = false;
}

void DoorBehaviour::OnTriggerStay(platform::Collider& other) {
    GameObject& actor = ActorOf(other);
    if (actor.CompareTag("Visitor")) {
        // The stay callback repeats for as long as the visitor is inside, so each actor is added
        // once; a duplicate would survive the single erase on exit and keep the list from becoming
        // empty.
        if (std::find(activeVisitors.begin(), activeVisitors.end(), &actor) == activeVisitors.end()) {
            activeVisitors.push_back(&actor);
            activeVisitorsCount = static_cast<int>(activeVisitors.size());
        }
    } else if (actor.CompareTag("Player")) {
        isPlayerActive = true;
        PlayerBehavior::currentZoneID = ID;
    } else if (!actor.CompareTag("Worker")) {
        return;
    }
    // Each contact restarts the countdown, so the door stays open while someone stands in it.
    // Workers get here too, though they are not recorded.
    _doorCloseTimer = 0.0f;
    if (!isOpened) Open();
}

void DoorBehaviour::OnTriggerExit(platform::Collider& other) {
    GameObject& actor = ActorOf(other);
    if (actor.CompareTag("Visitor")) {
        auto it = std::find(activeVisitors.begin(), activeVisitors.end(), &actor);
        if (it == activeVisitors.end()) return;
        activeVisitors.erase(it);
        activeVisitorsCount = static_cast<int>(activeVisitors.size());
        if (activeVisitors.empty() && !isPlayerActive) Close();
    } else if (actor.CompareTag("Player")) {
        isPlayerActive = false;
        if (isMainDoor) {
            if (LevelPlayer* player = actor.GetComponent<LevelPlayer>()) {
                // Items are dropped only if the player carries some, they are not trash and the
                // door has two leaves; through a single-leaf main door they can be carried out.
                const bool twoLeaves = !_isSingleDoor;
                if (player->CarryingItemsAmount() > 0 && !player->IsCarryingTrash() && twoLeaves)
                    player->DropItems();
                if (zone) ZoneLinks::OnWorkerCountShown.Invoke(*zone);
            }
            // Replaces the door's ID, set while the player stood in the volume, with the id of the
            // zone the main door belongs to.
            if (zone) PlayerBehavior::currentZoneID = zone->id;
        }
        if (activeVisitors.empty()) Close();
    } else if (actor.CompareTag("Worker")) {
        if (activeVisitors.empty()) Close();
    }
}

void DoorBehaviour::PutBack() {
    const platform::Vector3 offset = transform().position() - initialPos;
    // Compares the squared distance, which avoids a square root: 1e-10 corresponds to an offset of
    // 0.00001, and a smaller drift is left alone.
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z >= 1e-10f)
        transform().SetPosition(initialPos);
}

void DoorBehaviour::Open() {
    if (isMoving || isOpened) return;
    // justOpened stays true until the routine ends, so opening the door again meanwhile does not
    // start a second countdown.
    if (!justOpened && gameObject().activeInHierarchy()) StartRoutine(AutoCloseRoutine());
    justOpened = true;
    isMoving = true;
    PutBack();
    MoveLeaves(true);
}

void DoorBehaviour::Close() {
    if (isMoving || !isOpened) return;
    isMoving = true;
    PutBack();
    MoveLeaves(false);
}

void DoorBehaviour::MoveLeaves(bool open) {
    const float time = open ? openTime : closeTime;
    const Velmora::Ease::Type easing = open ? openEasing : closeEasing;
    // Both leaves share this callback, so a two-leaf door runs it twice with the same values.
    const auto done = [this, open] {
        isOpened = open;
        isMoving = false;
    };
    if (_isSingleDoor) {
        // With nothing to animate the state changes at once; otherwise isMoving would stay set and
        // block all later calls of Open and Close.
        if (!singleDoorTransform) {
            done();
            return;
        }
        // The angle fields are used as scale values: a single door scales along Y with the right
        // leaf's pair, while two leaves scale along X with a pair each.
        Velmora::DOScaleY(*singleDoorTransform, open ? rightDoorOpenAngle : rightDoorCloseAngle, time)
            ->SetEasing(easing)
            ->OnComplete(done);
        return;
    }
    if (!leftDoorTransform && !rightDoorTransform) {
        done();
        return;
    }
    if (leftDoorTransform)
        Velmora::DOScaleX(*leftDoorTransform, open ? leftDoorOpenAngle : leftDoorCloseAngle, time)
            ->SetEasing(easing)
            ->OnComplete(done);
    if (rightDoorTransform)
        Velmora::DOScaleX(*rightDoorTransform, open ? rightDoorOpenAngle : rightDoorCloseAngle, time)
            ->SetEasing(easing)
            ->OnComplete(done);
}

platform::Routine DoorBehaviour::AutoCloseRoutine() {
    justOpened = true;
    // The timer gains 1 per pass and the test includes the limit, so a limit of 5 would take six
    // passes without contact, a little over six seconds. Contact sets the timer back to 0 and
    // prolongs the loop.
    while (_doorCloseTimer <= static_cast<float>(AUTO_CLOSE_SECONDS)) {
        co_await platform::WaitForSeconds{1.0f};
        _doorCloseTimer += 1.0f;
        co_await platform::NextFrame{};
    }
    // Catches a door whose exit came while it was still opening, when Close was ignored because
    // the leaves were moving.
    if (isOpened) Close();
    justOpened = false;
}
