/*
 * Runs a counter that is bought on a pad, looks after its cashier and holds a pile of items.
 * Initialise restores an opened counter or offers it for sale; a purchase leads through
 * ActivateWithAnimation to a closing step that unlocks the zone's next object and sets up the
 * cashier according to the tutorial stage. Players and workers stock it one item at a time, with
 * PlaceOrder and the Continue routines calling each other in turn. The pile has no slots or upper
 * limit, and its size is read from the child nodes of storageContainerTea.
 */
#include "shop/takeaway_counter_behaviour.h"

#include <algorithm>

#include "core/particles/particles_controller.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/nav_mesh_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/transform.h"
#include "shop/shop_links.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_links.h"
#include "tables/table_zone.h"
#include "tutorial/tutorial_controller.h"

using platform::Vector3;

// The result decides both what a player may put down here and the spacing RegroupItems uses, so
// the two stay in step.
Item::Type TakeawayCounterBehaviour::GetRequiredItemType(int id) {
    switch (id) {
        case 0:
        case 1:
            return Item::Type::DuckToy;
        case 2:
            return Item::Type::MDBurgers;
        case 3:
            return Item::Type::HFCNuggets;
        case 4:
            return Item::Type::DDonuts;
        case 5:
            return Item::Type::StarDucks;
        default:
            return Item::Type::Unknown;
    }
}

// Rounds to a whole amount: a reward of 7 at a multiplier of 1.25 is 8.75 and pays 9.
int TakeawayCounterBehaviour::CustomerPayment(int rewardAmount, float profitMultiplier) {
    return platform::RoundToInt(static_cast<float>(rewardAmount) * profitMultiplier);
}

bool TakeawayCounterBehaviour::IsTillManned() const {
    return cashier && cashier->IsServing();
}

// True only when there is a zone, so callers may use the zone pointer right after it without a
// test of their own.
bool TakeawayCounterBehaviour::Listed() const {
    return zone && std::find(zone->PurchaseOrder().begin(), zone->PurchaseOrder().end(), this) !=
                       zone->PurchaseOrder().end();
}

// ---- Opening ---------------------------------------------------------------------------------------

void TakeawayCounterBehaviour::Initialise(TableZone* owner, bool openingAnimation) {
    EnsureCreated();
    zone = owner;
    isUnlocked = true;
    isBusy = false;
    currentRequiredOrder = Item::Type::None;
    visitors.clear();
    if (isOpened || isPermanentOpened) {
        // The count doubles as the index of the next object to unlock, so a restored counter has
        // to add itself just as a newly bought one does.
        if (Listed()) ++zone->UnlockableTables();
        ShowOpened();
        InitialiseCashier(TutorialController::CurrentTutorialStage() == TutorialStage::Done);
        if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
        return;
    }
    gameObject().SetActive(false);
    CreatePurchaseArea(openingAnimation);
}

// Without a cashier there is nothing to set up. The merged hire flag is also what Save writes, so
// the counter's next record knows of the hire.
void TakeawayCounterBehaviour::InitialiseCashier(bool tutorialDone) {
    if (!cashierWorker) return;
    // The cashier's own record may know of the hire when the counter's does not.
    if (cashierWorker->IsOpened()) isCashierOpened = true;
    // In both branches the lock state is set after Initialise, so Unlock or Lock has the last
    // word.
    if (tutorialDone) {
        cashierWorker->Initialise(zone, this, false, isCashierOpened);
        cashierWorker->Unlock();
    } else {
        cashierWorker->Initialise(zone, this, true, isCashierOpened);
        cashierWorker->Lock();
    }
}

void TakeawayCounterBehaviour::OnPurchaseCompleted() {
    // The counter has no upgrades, so a second completed purchase changes nothing.
    if (isOpened) return;
    Velmora::SaveController::MarkAsSaveIsRequired();
    ActivateWithAnimation();
    Raise(TableLinks::OnTablePurchaseCompleted, *this);
    RetirePurchaseArea();
    platform::AudioController::PlaySound(platform::AudioController::GetSounds().tableOpenSound);
    TutorialController::OnTableUnlocked(this);
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(0.5f, 0.7f);
}

void TakeawayCounterBehaviour::ActivateWithAnimation() {
    // Counting comes first because the closing step uses the raised number as the index of the
    // object to unlock.
    if (Listed()) ++zone->UnlockableTables();
    isOpened = true;
    OnTableOpened();
    if (Listed()) OfferNextZoneIfDue();
    gameObject().SetActive(true);
    Raise(ShopLinks::OnTaskCountChanged, zone);
    Velmora::ParticlesController::PlayParticle(PARTICLE_CONFETTI_HASH(), transform().position());
    auto afterOpening = [this] {
        openCase.reset();
        // The stage is read once, so the unlocking and the cashier setup below decide on the same
        // value even if one of the calls moves the tutorial on.
        const TutorialStage stage = TutorialController::CurrentTutorialStage();
        if (zone && stage != TutorialStage::PickFirstItem) {
            const int next = zone->UnlockableTables();
            const std::vector<TableBehaviour*>& tables = zone->PurchaseOrder();
            if (next >= 0 && next < static_cast<int>(tables.size()) && tables[static_cast<std::size_t>(next)])
                tables[static_cast<std::size_t>(next)]->Unlock();
        }
        if (stage == TutorialStage::Done) {
            if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
            InitialiseCashier(true);
        } else {
            // The cashier is set up and locked before the tutorial hears of it, so a reaction to
            // that call finds it in its final state.
            InitialiseCashier(false);
            TutorialController::OnNurseHired();
        }
        Velmora::LevelSystem::NavMeshController::RecalculateNavMesh([] {});
    };
    // With no graphics there is no tween to wait for, so the closing step runs at once.
    if (!graphicsObject) {
        afterOpening();
        return;
    }
    graphicsObject->SetActive(true);
    graphicsObject->transform().SetLocalScale(Vector3(0.0f));
    // Ends an opening tween still in progress, so that two do not drive the same scale.
    if (openCase) openCase->Kill();
    openCase = Velmora::DOScale(graphicsObject->transform(), graphicsObjectScale, OPEN_TIME);
    openCase->SetEasing(Velmora::Ease::Type::BackOut);
    openCase->OnComplete(afterOpening);
}

// ---- Save ------------------------------------------------------------------------------------------

void TakeawayCounterBehaviour::Load(const TableSaveData& data) {
    TableBehaviour::Load(data);
    isCashierOpened = data.isCashierOpened;
}

TableSaveData TakeawayCounterBehaviour::Save() {
    // The two zeros stand for the upgrade level and the money placed towards an upgrade, which
    // this counter does not have.
    return TableSaveData(placedCurrencyAmount, isOpened, isUnlocked, moneyStackAmount, isCashierOpened, 0, 0);
}

// ---- Shelves ---------------------------------------------------------------------------------------

platform::GameObject* TakeawayCounterBehaviour::GetItem(Item::Type type) {
    return ShopLinks::TopItemOfType(storageContainerTea, type);
}

bool TakeawayCounterBehaviour::HasRequiredOrder(Item::Type type) const {
    return ShopLinks::TopItemOfType(storageContainerTea, type) != nullptr;
}

// An item counts as soon as PlaceOrder attaches it, while it is still in flight. There is no
// separate counter to keep in step when items are taken off.
int TakeawayCounterBehaviour::ItemCount() const {
    return storageContainerTea ? storageContainerTea->childCount() : 0;
}

void TakeawayCounterBehaviour::RegroupItems() {
    ShopLinks::RestackChildren(storageContainerTea, ShopLinks::ModelHeight(GetRequiredItemType(productId)));
}

// The accepted type comes from productId and not from a customer's request. There is no capacity
// test either, so the loop runs until the player holds no matching item; then the sound stops.
void TakeawayCounterBehaviour::PlaceOrderPlayer(ShopPlayer* player, platform::AudioCase sound) {
    if (!player) return;
    if (!sound.valid())
        sound = platform::AudioController::PlaySound(platform::AudioController::GetSounds().itemPlaceSound);
    const Item::Type accepted = GetRequiredItemType(productId);
    const std::vector<CarriedItem> carried = player->CarriedItems();
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        if (it->type != accepted || !it->object) continue;
        PlaceOrder(it->object, it->type, player, nullptr, sound);
        return;
    }
    sound.Stop();
}

void TakeawayCounterBehaviour::PlaceOrderWorker(ShopWorker* worker) {
    if (!worker) return;
    // workerPlacing reserves the counter for one worker. Others come back through RetryWorker and
    // face the same test again.
    if (workerPlacing && workerPlacing != worker) {
        StartRoutine(RetryWorker(worker));
        return;
    }
    const std::vector<CarriedItem> carried = worker->CarriedItems();
    // Items leave from the end of the list, whatever their type. A last item without an object
    // ends the unloading just as empty hands do, and ClearFoodItems follows.
    if (!carried.empty() && carried.back().object) {
        workerPlacingOrder = true;
        allItemsPlaced = false;
        workerPlacing = worker;
        PlaceOrder(carried.back().object, carried.back().type, nullptr, worker);
        return;
    }
    workerPlacingOrder = false;
    allItemsPlaced = true;
    workerPlacing = nullptr;
    worker->ClearFoodItems();
}

void TakeawayCounterBehaviour::PlaceOrder(platform::GameObject* itemObject, Item::Type type,
                                          ShopPlayer* player, ShopWorker* worker, platform::AudioCase sound) {
    if (!itemObject || !storageContainerTea) return;
    platform::Transform& node = itemObject->transform();
    // Read before the item is attached, so it does not count itself: on four items with a height
    // of 0.25 it lands 1.0 above the container's origin.
    const int below = storageContainerTea->childCount();
    const Vector3 offset(0.0f, static_cast<float>(below) * ShopLinks::ModelHeight(type), 0.0f);
    Velmora::DORotate(node, storageContainerTea->rotation(), 0.5f);
    node.SetParent(storageContainerTea, true);
    if (worker)
        worker->RemoveItem(type);
    else if (player)
        player->RemoveOrder(type);
    // The callback runs after this method has returned, so it holds its own copies of the pointer
    // and the offset. It sets the place relative to the container, which gives the item its exact
    // height in the pile.
    platform::GameObject* flying = itemObject;
    Velmora::DOBezierMove(node, storageContainerTea->position() + offset, PLACE_ARC, 0.0f, PLACE_FLIGHT)
        ->SetEasing(Velmora::Ease::Type::SineIn)
        ->OnComplete([flying, offset] {
            flying->transform().SetLocalPosition(offset);
            flying->transform().SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        });
    if (worker)
        StartRoutine(ContinueWorker(worker));
    else
        StartRoutine(ContinuePlayer(player, sound));
}

// Nothing is counted here, because ItemCount reads the child nodes; the routine only spaces the
// items out.
platform::Routine TakeawayCounterBehaviour::ContinuePlayer(ShopPlayer* player, platform::AudioCase sound) {
    co_await platform::WaitForSeconds{PLACE_STEP};
    PlaceOrderPlayer(player, sound);
}

platform::Routine TakeawayCounterBehaviour::ContinueWorker(ShopWorker* worker) {
    co_await platform::WaitForSeconds{PLACE_STEP};
    PlaceOrderWorker(worker);
}

platform::Routine TakeawayCounterBehaviour::RetryWorker(ShopWorker* worker) {
    co_await platform::WaitForSeconds{2.0f};
    PlaceOrderWorker(worker);
}

void TakeawayCounterBehaviour::OnDestroy() {
    // The completion callback works on this counter, so the tween is ended along with it.
    if (openCase) openCase->Kill();
}
