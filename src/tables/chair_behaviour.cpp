/*
 * Makes one chair, taking the seat's parent as its model and keeping the model's world rotation
 * for later resets.
 */
#include "tables/chair_behaviour.h"

#include "platform/transform.h"

ChairBehaviour::ChairBehaviour(platform::Transform* seat, TableBehaviour* table,
                               platform::Transform* container)
    : chairPosition(seat), parentTable(table), itemContainer(container) {
    transform = seat ? (seat->parent() ? seat->parent() : seat) : nullptr;
    if (transform) defaultRotation = transform->rotation();
}
