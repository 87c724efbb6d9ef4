/*
 * Steps a hinged leaf towards its open or shut angle each frame.
 */
#include "level/door_leaf_swing.h"

#include <algorithm>

#include "level/physics_door_behaviour.h"
#include "platform/physics/rigidbody.h"
#include "platform/time.h"
#include "platform/transform.h"

void DoorLeafSwing::Update() {
    const bool free = body && !body->isKinematic;
    const float target = free && door && door->SomeoneInDoorway() ? -side * OPEN_ANGLE : 0.0f;
    if (angle_ == target) return;
    const float step = SWING_SPEED * platform::Time::deltaTime();
    // With side 1, a 0.02 s frame turns it 7.2 degrees; clamping lands exactly on -80, ending the
    // updates.
    angle_ = target > angle_ ? std::min(target, angle_ + step) : std::max(target, angle_ - step);
    transform().SetLocalEulerAngles({0.0f, angle_, 0.0f});
}
