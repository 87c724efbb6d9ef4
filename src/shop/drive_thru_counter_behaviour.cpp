/*
 * Sorts what the player and workers carry onto a tea stack and a coffee stack, and answers
 * requests for a set from the same two. StackFor picks the stack by item type for all of this, so
 * a type without a stack, or a stack that is not set, is skipped or answered with false or null.
 * Payments bypass the stacks and go to the money pile.
 */
#include "shop/drive_thru_counter_behaviour.h"

#include "economy/money_stack_behaviour.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "shop/drive_thru_counter_stack_behaviour.h"
#include "shop/shop_links.h"

DriveThruCounterStackBehaviour* DriveThruCounterBehaviour::StackFor(Item::Type type) const {
    if (type == Item::Type::TeaSet) return driveThruCounterStackBehaviourTea;
    if (type == Item::Type::CoffeeSet) return driveThruCounterStackBehaviourCoffee;
    return nullptr;
}

// The asked type is noted on the counter and the stack even when that stack holds none of it; a
// type without a stack leaves the earlier order standing.
bool DriveThruCounterBehaviour::HasRequiredOrder(Item::Type type) {
    DriveThruCounterStackBehaviour* stack = StackFor(type);
    if (!stack) return false;
    currentRequiredOrder = type;
    stack->currentRequiredOrder = type;
    return stack->HasRequiredOrder(type);
}

platform::GameObject* DriveThruCounterBehaviour::GetItem(Item::Type type) {
    DriveThruCounterStackBehaviour* stack = StackFor(type);
    return stack ? stack->GetItem(type) : nullptr;
}

void DriveThruCounterBehaviour::PlaceOrderWorker(ShopWorker* worker) {
    if (!worker) return;
    // A local copy, so that the RemoveItem calls inside the loop cannot disturb the iteration.
    const std::vector<CarriedItem> carried = worker->CarriedItems();
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        DriveThruCounterStackBehaviour* stack = StackFor(it->type);
        if (!stack) continue;
        stack->PlaceOrder(it->object, it->type);
        worker->RemoveItem(it->type);
    }
}

void DriveThruCounterBehaviour::OnMoneyAdded(int amount) {
    if (moneyStackBehaviour) moneyStackBehaviour->AddMoney(amount);
}

void DriveThruCounterBehaviour::RegroupItems() {
    if (driveThruCounterStackBehaviourTea) driveThruCounterStackBehaviourTea->RegroupItems();
    if (driveThruCounterStackBehaviourCoffee) driveThruCounterStackBehaviourCoffee->RegroupItems();
}

void DriveThruCounterBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    ShopPlayer* player = other.gameObject().GetComponentInParent<ShopPlayer>();
    if (!player) return;
    // From the top down; each hand-over takes the topmost slot of its type, which is this one.
    const std::vector<CarriedItem> carried = player->CarriedItems();
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        DriveThruCounterStackBehaviour* stack = StackFor(it->type);
        // Passing over an entry before RemoveOrder is what leaves it with the player.
        if (!stack || !it->object) continue;
        stack->PlaceOrder(it->object, it->type);
        player->RemoveOrder(it->type);
    }
}
