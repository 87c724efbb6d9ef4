/*
 * Runs a loop that turns loose cups into filled trays. Update requests a tray, cups arrive through
 * PlaceOrder, and the events that can unblock work (a tray appearing, a cup landing, a full tray
 * landing) lead to ResumeIfWaiting, which starts Filling once a cup and a tray are both ready.
 * Filling passes the full tray to MoveTrayToStack, whose landing clears traySpawned and so lets
 * Update request the next one. The trigger component at the end passes the player and the inside
 * flag to both stations.
 */
#include "shop/drive_thru_supply_cup_stack_behaviour.h"

#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/transform.h"
#include "shop/item_details.h"
#include "shop/shop_links.h"

using platform::Vector3;

namespace {
const platform::Quaternion IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
}

void DriveThruSupplyCupStackBehaviour::Initialise() {
    cups.clear();
}

float DriveThruSupplyCupStackBehaviour::CupHeight() const {
    return ShopLinks::ModelHeight(itemType);
}

int DriveThruSupplyCupStackBehaviour::StackedTrays() const {
    return storageContainerTrayStack ? storageContainerTrayStack->childCount() : 0;
}

platform::Routine DriveThruSupplyCupStackBehaviour::After(float seconds,
                                                          void (DriveThruSupplyCupStackBehaviour::*step)()) {
    co_await platform::WaitForSeconds{seconds};
    (this->*step)();
}

// ---- Trays -----------------------------------------------------------------------------------------

void DriveThruSupplyCupStackBehaviour::Update() {
    // The flag stays set from the request until the tray has landed on the tray stack, so the
    // repeated Update calls start one SpawnTray per tray.
    if (traySpawned) return;
    traySpawned = true;
    StartRoutine(SpawnTray());
}

platform::Routine DriveThruSupplyCupStackBehaviour::SpawnTray() {
    co_await platform::WaitForSeconds{TRAY_SPAWN_DELAY};
    platform::GameObject* tray = ShopLinks::TakeItem(Item::Type::Tray);
    if (!tray || !storageContainerTray) co_return;
    tray->transform().SetPositionAndRotation(storageContainerTray->position(), IDENTITY);
    // On a DuckToy station the tray's details are retagged as CoffeeSet; on other stations the
    // tray keeps the type it came with.
    if (itemType == Item::Type::DuckToy)
        if (ItemDetails* details = tray->GetComponent<ItemDetails>())
            details->itemType = Item::Type::CoffeeSet;
    currentTray = tray;
    currentTrayItemIndex = 0;
    // Cups may have landed before this tray existed. Their own resume call found no tray and
    // returned, so filling has to be tried again here.
    ResumeIfWaiting();
}

void DriveThruSupplyCupStackBehaviour::MoveTrayToStack(platform::GameObject* tray) {
    if (!tray || !storageContainerTrayStack) return;
    // Filling has already cleared currentTray by now; this covers a direct call, so that no
    // further cup is sent to a tray that is leaving.
    if (tray == currentTray) currentTray = nullptr;
    platform::Transform& node = tray->transform();
    const Vector3 target = storageContainerTrayStack->position() +
                           storageContainerTrayStack->up() * (static_cast<float>(StackedTrays()) *
                                                              ShopLinks::ModelHeight(Item::Type::TeaSet));
    Velmora::DORotate(node, storageContainerTrayStack->rotation(), FLIGHT_TIME);
    Velmora::DOBezierMove(node, target, FLIGHT_ARC, 0.0f, FLIGHT_TIME)->OnComplete([this, tray] {
        tray->transform().SetParent(storageContainerTrayStack, true);
        // Cleared on landing, not at launch, so the next tray is requested only after this one has
        // left the filling position.
        traySpawned = false;
        StopRoutine(fillingTray);
        StartRoutine(After(RESUME_DELAY, &DriveThruSupplyCupStackBehaviour::ResumeIfWaiting));
    });
}

// ---- Cups ------------------------------------------------------------------------------------------

void DriveThruSupplyCupStackBehaviour::PlaceCup() {
    ShopPlayer* player = playerBehavior;
    if (!player) return;
    const std::vector<CarriedItem> carried = player->CarriedItems();
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        if (it->type != itemType || !it->object) continue;
        PlaceOrder(it->object, it->type);
        player->RemoveOrder(it->type);
    }
    // Scheduled even when nothing matched; RepeatPlaceCup ends the chain once the player has left
    // or carries no cup of this type.
    StartRoutine(After(PLACE_REPEAT, &DriveThruSupplyCupStackBehaviour::RepeatPlaceCup));
}

void DriveThruSupplyCupStackBehaviour::RepeatPlaceCup() {
    if (!inZone || !playerBehavior) return;
    for (const CarriedItem& item : playerBehavior->CarriedItems())
        if (item.type == itemType) {
            PlaceCup();
            return;
        }
}

void DriveThruSupplyCupStackBehaviour::PlaceCupsWorker(ShopWorker* worker) {
    if (!worker) return;
    const std::vector<CarriedItem> carried = worker->CarriedItems();
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        if (it->type != itemType || !it->object) continue;
        PlaceOrder(it->object, it->type);
        worker->RemoveItem(it->type);
    }
}

void DriveThruSupplyCupStackBehaviour::PlaceOrder(platform::GameObject* itemObject, Item::Type /*type*/) {
    if (!itemObject || !storageContainerStack) return;
    platform::Transform& node = itemObject->transform();
    node.SetParent(nullptr, true);
    // The cups list grows only on landing, so cups still in the air are added to keep the targets
    // apart: with 2 waiting and 1 in flight, the new cup aims at 3 cup heights.
    const int below = static_cast<int>(cups.size()) + cupsInFlight;
    ++cupsInFlight;
    const Vector3 target =
        storageContainerStack->position() + Vector3(0.0f, static_cast<float>(below) * CupHeight(), 0.0f);
    Velmora::DOBezierMove(node, target, FLIGHT_ARC, 0.0f, FLIGHT_TIME)->OnComplete([this, itemObject] {
        --cupsInFlight;
        itemObject->transform().SetParent(storageContainerStack, true);
        cups.push_back(itemObject);
        StartRoutine(After(RESUME_DELAY, &DriveThruSupplyCupStackBehaviour::ResumeIfWaiting));
    });
}

void DriveThruSupplyCupStackBehaviour::ResumeIfWaiting() {
    if (fillingTray || cups.empty() || !currentTray) return;
    RegroupItems();
    FillTray();
}

void DriveThruSupplyCupStackBehaviour::FillTray() {
    // A routine that would end at once must not leave a handle behind that reads as filling.
    if (fillingTray || cups.empty() || !currentTray) return;
    fillingTray = StartRoutine(Filling());
}

platform::Routine DriveThruSupplyCupStackBehaviour::Filling() {
    while (!cups.empty() && currentTray) {
        co_await platform::WaitForSeconds{FILL_STEP};
        // Both can change during the wait, so they are checked again before cups.back() is read.
        if (cups.empty() || !currentTray) break;
        platform::GameObject* cup = cups.back();
        cups.pop_back();
        platform::Transform* slots =
            currentTray->transform().childCount() > 0 ? currentTray->transform().GetChild(0) : nullptr;
        // Slots are the children of the tray's first child. When there is no slot for the index,
        // the cup goes onto the tray's own node.
        platform::Transform* slot = slots && currentTrayItemIndex < slots->childCount()
                                        ? slots->GetChild(currentTrayItemIndex)
                                        : &currentTray->transform();
        Velmora::DOBezierMove(cup->transform(), slot->position(), FLIGHT_ARC, 0.0f, FLIGHT_TIME)
            ->SetEasing(Velmora::Ease::Type::SineIn)
            ->OnComplete([cup, slot] {
                cup->transform().SetParent(slot, true);
                cup->transform().SetLocalPosition(Vector3(0.0f));
                cup->transform().SetLocalRotation(IDENTITY);
            });
        RegroupItems();
        // The index outlives the routine, so a partly filled tray carries on when cups arrive
        // later: after 2 cups it is 2, and the next run starts at the third slot.
        if (++currentTrayItemIndex >= TRAY_SLOTS) {
            currentTrayItemIndex = 0;
            platform::GameObject* full = currentTray;
            // No more cups go onto a full tray while it waits to leave.
            currentTray = nullptr;
            // Longer than FLIGHT_TIME (1.0 s against 0.5 s), so the last cup has time to land and
            // be parented before the tray moves off with it.
            co_await platform::WaitForSeconds{FULL_TRAY_DELAY};
            MoveTrayToStack(full);
            break;
        }
    }
    // An ended run must read as not filling, or ResumeIfWaiting and FillTray would return early
    // from then on.
    fillingTray = {};
}

void DriveThruSupplyCupStackBehaviour::RegroupItems() {
    float height = 0.0f;
    for (platform::GameObject* cup : cups) {
        cup->transform().SetLocalPosition(Vector3(0.0f, height, 0.0f));
        height += CupHeight();
    }
}

// ---- Zone ------------------------------------------------------------------------------------------

void DriveThruSupplyCupStack::Mark(ShopPlayer* player, bool inside) {
    inSupplyCupZone = inside;
    playerBehavior = player;
    for (DriveThruSupplyCupStackBehaviour* station : {teaCups, coffeeCups}) {
        if (!station) continue;
        station->inZone = inside;
        station->playerBehavior = player;
    }
}

void DriveThruSupplyCupStack::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ShopPlayer* player = other.gameObject().GetComponentInParent<ShopPlayer>()) Mark(player, true);
}

void DriveThruSupplyCupStack::OnTriggerExit(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ShopPlayer* player = other.gameObject().GetComponentInParent<ShopPlayer>()) Mark(player, false);
}
