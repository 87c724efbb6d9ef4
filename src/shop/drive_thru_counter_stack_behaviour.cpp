/*
 * Stacks sets on one node and uses that node's child list as the record of what is there.
 * PlaceOrder puts items on: it takes the height from the child count, parents the item and lets
 * tweens carry it up. PlaceOrderWorker feeds it from a worker's load, while the lookups and
 * RegroupItems work on the same children.
 */
#include "shop/drive_thru_counter_stack_behaviour.h"

#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "shop/shop_links.h"

platform::Transform& DriveThruCounterStackBehaviour::Stack() const {
    return storageContainerCounter ? *storageContainerCounter : transform();
}

int DriveThruCounterStackBehaviour::Count() const {
    return Stack().childCount();
}

void DriveThruCounterStackBehaviour::PlaceOrder(platform::GameObject* itemObject, Item::Type type) {
    if (!itemObject) return;
    platform::Transform& stack = Stack();
    platform::Transform& node = itemObject->transform();
    node.SetParent(nullptr, true);
    const platform::Vector3 offset(
        0.0f, static_cast<float>(stack.childCount()) * ShopLinks::ModelHeight(type), 0.0f);
    Velmora::DORotate(node, stack.rotation(), PLACE_TIME);
    platform::AudioController::PlaySound(platform::AudioController::GetSounds().animalPlaceSound);
    // Parented at launch rather than on landing, so Count() and the next height include items
    // still in flight. With 3 children the next item aims at 3 model heights, and one placed right
    // after it at 4.
    node.SetParent(&stack, true);
    platform::GameObject* flying = itemObject;
    Velmora::DOBezierMove(node, stack.position() + stack.up() * offset.y, PLACE_ARC, 0.0f, PLACE_TIME)
        ->SetEasing(Velmora::Ease::Type::SineIn)
        ->OnComplete([flying, offset] {
            flying->transform().SetLocalPosition(offset);
            flying->transform().SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        });
}

void DriveThruCounterStackBehaviour::PlaceOrderWorker(ShopWorker* worker) {
    if (!worker) return;
    const std::vector<CarriedItem> carried = worker->CarriedItems();
    // Runs from the last carried item to the first over a local copy, so RemoveItem cannot disturb
    // the iteration.
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        if (it->type != Item::Type::TeaSet && it->type != Item::Type::CoffeeSet) continue;
        PlaceOrder(it->object, it->type);
        worker->RemoveItem(it->type);
    }
}

bool DriveThruCounterStackBehaviour::HasRequiredOrder(Item::Type type) const {
    return ShopLinks::TopItemOfType(&Stack(), type) != nullptr;
}

platform::GameObject* DriveThruCounterStackBehaviour::GetItem(Item::Type type) {
    return ShopLinks::TopItemOfType(&Stack(), type);
}

void DriveThruCounterStackBehaviour::RegroupItems() {
    ShopLinks::RestackChildren(&Stack(), ShopLinks::ModelHeight(Item::Type::TeaSet));
}
