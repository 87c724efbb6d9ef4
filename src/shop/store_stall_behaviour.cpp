/*
 * Runs a shelf station from its purchase through stocking and upgrades to saving. Initialise
 * either restores an opened rack or hides it behind a purchase pad; a finished purchase goes
 * through OnPurchaseCompleted to ActivateWithAnimation, which later unlocks the zone's next object
 * and puts up the upgrade pad. Stocking is a loop of short timed routines: PlaceOrder moves one
 * item and starts a routine that comes back for the next. The shared itemCount picks the slot for
 * the next item, tells when the shelf is full and decides whether the rack wants restocking.
 */
#include "shop/store_stall_behaviour.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/particles/particles_controller.h"
#include "core/save/loaded_value.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "shop/dispenser_building.h"
#include "shop/shop_links.h"
#include "shop/station_upgrade_pad.h"
#include "tables/table_links.h"
#include "tables/table_zone.h"
#include "tutorial/tutorial_controller.h"

using platform::Vector3;

namespace {
const platform::Quaternion IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

/// The zone's shelf item, by zone id.
Item::Type ShelfItemOfZone(int zoneId) {
    switch (zoneId) {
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
}  // namespace

// The hash is computed on the first call and then kept, so it does not depend on the order in
// which statics are set up at program start.
int StoreStallBehaviour::UPGRADE_PILLAR_HASH() {
    static const int hash = Velmora::ParticlesController::GetHash("Machine Upgrade");
    return hash;
}

Item::Type StoreStallBehaviour::GetRequiredItemType(int productID) {
    switch (productID) {
        case 0:
            return Item::Type::DuckToy;
        case 1:
            return Item::Type::PikachuToy;
        case 2:
            return Item::Type::EggToy;
        case 3:
            return Item::Type::OctopusToy;
        case 4:
            return Item::Type::BearToy;
        default:
            return Item::Type::Unknown;
    }
}

// The callback is taken by value, so the coroutine holds its own copy through the wait; a
// reference would dangle once the caller's lambda is gone.
platform::Routine StoreStallBehaviour::After(float seconds, platform::SimpleCallback callback) {
    co_await platform::WaitForSeconds{seconds};
    callback();
}

// ---- Opening ---------------------------------------------------------------------------------------

void StoreStallBehaviour::Initialise(TableZone* owner, bool openingAnimation) {
    EnsureCreated();
    zone = owner;
    isUnlocked = true;
    isBusy = false;
    visitors.clear();
    if (isOpened || isPermanentOpened) {
        // UnlockableTables serves as the index of the next object to unlock, so each opened rack
        // in the purchase order adds one. A rack outside that order must not count, or the index
        // would skip an object.
        if (zone && std::find(zone->PurchaseOrder().begin(), zone->PurchaseOrder().end(), this) !=
                        zone->PurchaseOrder().end())
            ++zone->UnlockableTables();
        ShowOpened();
        if (dispenser) {
            // The dispenser opened with the rack in an earlier session (a save from before dispensers kept
            // their own record says nothing of it): it works again without being bought a second time.
            dispenser->isOpened = true;
            dispenser->Initialise(zone, false);
        }
        RestoreStock();
        if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
        // The level is read when the wait ends, not when the routine starts, so an upgrade bought
        // in between is still shown correctly.
        StartRoutine(After(APPLY_MODEL_DELAY, [this] {
            ApplyUpgradeModel();
            if (upgradeLevel < static_cast<int>(upgradePrices.size())) CreateUpgradeZone(false);
        }));
        return;
    }
    // The rack stays inactive while only its purchase pad is offered; ActivateWithAnimation
    // switches it on again.
    gameObject().SetActive(false);
    CreatePurchaseArea(openingAnimation);
}

// The level is clamped to the list, so a rack with more levels than models keeps the last one:
// level 4 with three models shows index 2. The empty list has to leave first, because clamp needs
// an upper bound that is not below the lower one.
void StoreStallBehaviour::ApplyUpgradeModel() {
    if (upModel.empty()) return;
    const int shown = std::clamp(upgradeLevel, 0, static_cast<int>(upModel.size()) - 1);
    for (std::size_t i = 0; i < upModel.size(); ++i)
        if (upModel[i]) upModel[i]->SetActive(static_cast<int>(i) == shown);
}

// Stops at the first rack in purchase order, passing over other kinds of table, so a later rack
// gets false. A rack that is not in the order gets false too.
bool StoreStallBehaviour::IsFirstRackOfZone() const {
    if (!zone) return false;
    for (TableBehaviour* table : zone->PurchaseOrder())
        if (dynamic_cast<StoreStallBehaviour*>(table)) return table == this;
    return false;
}

void StoreStallBehaviour::OnPurchaseCompleted() {
    // isOpened tells which pad was paid for. It is tested once, up front, because
    // ActivateWithAnimation sets it during the first purchase.
    if (!isOpened) {
        Velmora::SaveController::MarkAsSaveIsRequired();
        ActivateWithAnimation();
        Raise(TableLinks::OnTablePurchaseCompleted, *this);
        RetirePurchaseArea();
        // Zone 0 does not raise this event, and in other zones only the rack that comes first in
        // purchase order does.
        if (zone && zone->ZoneID() != 0 && IsFirstRackOfZone())
            ShopLinks::OnFirstRackOfZoneOpened.Invoke(zone);
        platform::AudioController::PlaySound(platform::AudioController::GetSounds().tableOpenSound);
        TutorialController::OnTableUnlocked(this);
    } else {
        // The cap keeps a further completed payment from lifting the level above maxUpgradeLevel.
        upgradeLevel = std::min(upgradeLevel + 1, maxUpgradeLevel);
        ApplyUpgradeModel();
        ShopLinks::OnRackUpgraded.Invoke(zone);
        Velmora::ParticlesController::PlayParticle(UPGRADE_PILLAR_HASH(), transform().position());
        // The pointer is cleared at once, even if the pad is still animating out, so PlaceCurrency
        // no longer writes an amount to it and the next pad does not disable it a second time.
        if (upgradeAreaBehaviour) {
            upgradeAreaBehaviour->DisableWithAnimation();
            upgradeAreaBehaviour = nullptr;
        }
        // upgradePrices[level] is the price of the step after that level. With three prices,
        // buying at level 2 gives level 3, which has no entry, so no further pad is scheduled.
        if (upgradeLevel < static_cast<int>(upgradePrices.size()) && upgradeLevel < maxUpgradeLevel) {
            // Cleared before the wait and not after it, so a save made in between does not credit
            // the old payment to the next level.
            upgradePlacedCurrencyAmount = 0;
            StartRoutine(After(NEXT_UPGRADE_PAD_DELAY, [this] { CreateUpgradeZone(true); }));
        }
    }
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(0.5f, 0.7f);
}

void StoreStallBehaviour::ActivateWithAnimation() {
    if (zone && std::find(zone->PurchaseOrder().begin(), zone->PurchaseOrder().end(), this) !=
                    zone->PurchaseOrder().end())
        ++zone->UnlockableTables();
    // Set before the calls and events below, so whoever asks the rack during them already finds it
    // open.
    isOpened = true;
    OnTableOpened();
    Raise(ShopLinks::OnTaskCountChanged, zone);
    gameObject().SetActive(true);
    Velmora::ParticlesController::PlayParticle(PARTICLE_CONFETTI_HASH(), transform().position());
    // Runs when the opening tween ends, or at once when there are no graphics to scale. It lets go
    // of openCase first, so later code does not kill a tween that has already finished.
    auto afterOpening = [this] {
        openCase.reset();
        if (TutorialController::CurrentTutorialStage() != TutorialStage::Done)
            TutorialController::OnNurseHired();
        Velmora::LevelSystem::NavMeshController::CalculateNavMesh();
        // The dispenser is set up and told straight away that its purchase is complete, so the
        // rack's price covers both. Initialise has to come first to give it its zone.
        if (dispenser) {
            dispenser->Initialise(zone, true);
            dispenser->OnPurchaseCompleted();
        }
        if (upgradeLevel < static_cast<int>(upgradePrices.size())) CreateUpgradeZone(true);
    };
    // Started ahead of the early return below, so a rack without graphics unlocks the next object
    // as well.
    StartRoutine(After(UNLOCK_NEXT_DELAY, [this] { UnlockNextItem(); }));
    if (!graphicsObject) {
        afterOpening();
        return;
    }
    graphicsObject->SetActive(true);
    graphicsObject->transform().SetLocalScale(Vector3(0.0f));
    // An opening tween that is still running is ended first; two of them would fight over the same
    // scale.
    if (openCase) openCase->Kill();
    openCase = Velmora::DOScale(graphicsObject->transform(), graphicsObjectScale, OPEN_TIME);
    openCase->SetEasing(Velmora::Ease::Type::BackOut);
    openCase->OnComplete(afterOpening);
}

// The number of opened objects is also the index of the first one still closed: with two opened,
// tables[2] is unlocked. Once the whole list is open the index equals its size and nothing
// happens. During the PickFirstItem stage nothing is unlocked and no next zone is offered.
void StoreStallBehaviour::UnlockNextItem() {
    if (!zone || TutorialController::CurrentTutorialStage() == TutorialStage::PickFirstItem) return;
    OfferNextZoneIfDue();
    const int next = zone->UnlockableTables();
    const std::vector<TableBehaviour*>& tables = zone->PurchaseOrder();
    if (next >= 0 && next < static_cast<int>(tables.size()) && tables[static_cast<std::size_t>(next)])
        tables[static_cast<std::size_t>(next)]->Unlock();
}

// Both limits apply, whichever is lower: with five prices and a maxUpgradeLevel of 4, no pad
// appears at level 4.
void StoreStallBehaviour::CreateUpgradeZone(bool animation) {
    // A pad promised after a purchase may come due once the last level is already bought.
    if (upgradeLevel >= static_cast<int>(upgradePrices.size()) || upgradeLevel >= maxUpgradeLevel) return;
    OpenStationUpgradePad(*this, upgradeZoneTransform, upgradeLevel, upgradePrices.size(), animation,
                          "Store Stall");
}

// Money goes to the upgrade counter once the rack is open and to the purchase counter before that.
// The pad shows what is left: at a price of 200, payments of 50 and 30 leave 120. The counters
// advance even when there is no pad to update.
void StoreStallBehaviour::PlaceCurrency(int amount) {
    if (isOpened) {
        upgradePlacedCurrencyAmount += amount;
        if (upgradeAreaBehaviour)
            upgradeAreaBehaviour->SetAmount(UpgradePriceAmount() - upgradePlacedCurrencyAmount);
    } else {
        placedCurrencyAmount += amount;
        if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetAmount(priceAmount - placedCurrencyAmount);
    }
    Velmora::SaveController::MarkAsSaveIsRequired();
}

// The price of the step from the current level to the next, or 0 when the list has no entry for
// it.
int StoreStallBehaviour::UpgradePriceAmount() const {
    if (upgradeLevel < 0 || upgradeLevel >= static_cast<int>(upgradePrices.size())) return 0;
    return upgradePrices[static_cast<std::size_t>(upgradeLevel)];
}

// An opened rack keeps isUnlocked, because OnTriggerEnter needs it for stocking; only its upgrade
// pad is blocked.
void StoreStallBehaviour::Lock() {
    if (isOpened) {
        if (upgradeAreaBehaviour) upgradeAreaBehaviour->SetBlockState(true);
        return;
    }
    isUnlocked = false;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetBlockState(true);
}

// ---- Stocking --------------------------------------------------------------------------------------

void StoreStallBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player") || !isUnlocked || !isOpened) return;
    ShopPlayer* player = other.gameObject().GetComponentInParent<ShopPlayer>();
    if (!player || player->IsCarryingTrash()) return;
    // Trash as the last carried item also stops the hand-over, even when the player's own trash
    // flag is not set.
    const std::vector<CarriedItem> carried = player->CarriedItems();
    if (!carried.empty() && carried.back().type == Item::Type::Trash) return;
    PlaceOrderPlayer(player);
}

// ContinuePlayer calls this again after each item and passes the same sound on, so it is not
// started anew. The carried list is read afresh each time and searched from its end: with DuckToy,
// EggToy, DuckToy in hand and DuckToy wanted, the third item goes first and the first one next.
// The sound stops when nothing matches or the shelf is full.
void StoreStallBehaviour::PlaceOrderPlayer(ShopPlayer* player, platform::AudioCase sound) {
    if (!player) return;
    if (!sound.valid())
        sound = platform::AudioController::PlaySound(platform::AudioController::GetSounds().itemPlaceSound);
    const std::vector<CarriedItem> carried = player->CarriedItems();
    if (!carried.empty() && itemCount < Capacity()) {
        for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
            if (it->type != currentRequiredOrder || !it->object) continue;
            PlaceOrder(it->object, it->type, player, nullptr, sound);
            return;
        }
    }
    sound.Stop();
}

void StoreStallBehaviour::PlaceOrder(platform::GameObject* itemObject, Item::Type type, ShopPlayer* player,
                                     ShopWorker* worker, platform::AudioCase sound) {
    platform::Transform* shelf = Shelf();
    if (!itemObject || !shelf) return;
    platform::Transform& node = itemObject->transform();
    const int capacity = Capacity();
    // Arrivals of one giver are 0.1 s apart, so the slot is fixed at hand-over time.
    const int slot = std::min(itemCount, capacity - 1);
    // With six slots and four items counted, the slot is 4 and the item fits. With six counted,
    // the slot stays at 5 and fits is false. A rack without slots gets -1, which the range check
    // further down turns into no slot node.
    const bool fits = itemCount < capacity;
    const float height = ShopLinks::ModelHeight(type);
    const bool fromWorker = worker != nullptr;
    // A worker's surplus item is not attached to the shelf, so it never shows up in Stock; it only
    // flies there and is put away on arrival.
    if (!fromWorker || fits) {
        Velmora::DORotate(node, shelf->rotation(), PLACE_TURN);
        node.SetParent(shelf, true);
    }
    // One giver is expected: the worker if there is one, otherwise the player, who must then not
    // be null.
    if (fromWorker)
        worker->RemoveItem(type);
    else
        player->RemoveOrder(type);
    // An item just attached is already among the children and must not count itself. With three
    // items below it there are four children, so below is 3, and at a height of 0.5 the flight
    // ends 1.5 above the shelf.
    const int below = std::max(0, shelf->childCount() - (node.parent() == shelf ? 1 : 0));
    const Vector3 target =
        shelf->position() + Vector3(0.0f, 1.0f, 0.0f) * (static_cast<float>(below) * height);
    platform::Transform* slotNode = slot >= 0 && slot < static_cast<int>(positions.size())
                                        ? positions[static_cast<std::size_t>(slot)]
                                        : nullptr;
    platform::GameObject* flying = itemObject;
    Velmora::DOBezierMove(node, target, PLACE_ARC, 0.0f, PLACE_FLIGHT)
        ->SetEasing(Velmora::Ease::Type::SineIn)
        ->OnComplete([this, flying, slotNode, type, fromWorker, fits] {
            platform::Transform& arrived = flying->transform();
            if (fromWorker && !fits) {
                // A full shelf has no place for a worker's surplus: it goes back to its pool.
                arrived.SetParent(nullptr, true);
                flying->SetActive(false);
                return;
            }
            // The flight aims at the top of the pile; the slot node then gives the final place.
            // Without one the item stays where the flight ended.
            if (slotNode) arrived.SetPosition(slotNode->position());
            arrived.SetLocalRotation(IDENTITY);
            arrived.SetLocalScale(Vector3(1.0f));
            // Only a worker's item is counted on arrival. ContinuePlayer counts the player's
            // items, so counting them here too would add each one twice.
            if (fromWorker) ++itemCount;
            if (TutorialController::CurrentTutorialStage() != TutorialStage::Done)
                TutorialController::OnItemDelivered(type);
        });
    if (fromWorker)
        StartRoutine(ContinueWorker(worker));
    else
        StartRoutine(ContinuePlayer(player, sound));
}

platform::Routine StoreStallBehaviour::ContinuePlayer(ShopPlayer* player, platform::AudioCase sound) {
    co_await platform::WaitForSeconds{PLACE_STEP};
    // The count must rise before the next call, which compares it with the capacity and takes the
    // next slot from it.
    ++itemCount;
    PlaceOrderPlayer(player, sound);
}

platform::Routine StoreStallBehaviour::ContinueWorker(ShopWorker* worker) {
    co_await platform::WaitForSeconds{PLACE_STEP};
    PlaceOrderWorker(worker);
}

// The carried list is read after the wait, so the routine acts on what the worker holds by then.
// Together with the wait in ContinueWorker, a worker's items leave about 0.2 s apart, which gives
// each 0.1 s flight time to land and raise itemCount before the next slot is chosen.
platform::Routine StoreStallBehaviour::PlaceWorkerTop(ShopWorker* worker) {
    co_await platform::WaitForSeconds{PLACE_STEP};
    const std::vector<CarriedItem> carried = worker->CarriedItems();
    if (carried.empty() || !carried.back().object) {
        PlaceOrderWorker(worker);
        co_return;
    }
    PlaceOrder(carried.back().object, carried.back().type, nullptr, worker);
}

platform::Routine StoreStallBehaviour::RetryWorker(ShopWorker* worker) {
    co_await platform::WaitForSeconds{WORKER_RETRY_DELAY};
    PlaceOrderWorker(worker);
}

void StoreStallBehaviour::PlaceOrderWorker(ShopWorker* worker) {
    if (!worker) return;
    // workerPlacing is the claim on the shelf. Another worker does not queue up but asks again
    // after WORKER_RETRY_DELAY, and may have to do so several times.
    if (workerPlacing && workerPlacing != worker) {
        StartRoutine(RetryWorker(worker));
        return;
    }
    // A full shelf does not stop a worker as it stops the player; PlaceOrder puts the surplus
    // away, so the worker still ends up with empty hands.
    if (!worker->CarriedItems().empty()) {
        workerPlacingOrder = true;
        allItemsPlaced = false;
        workerPlacing = worker;
        isBusy = true;
        StartRoutine(PlaceWorkerTop(worker));
        return;
    }
    // Empty hands end the unloading. Clearing workerPlacing here is what lets the next waiting
    // worker in.
    workerPlacingOrder = false;
    allItemsPlaced = true;
    workerPlacing = nullptr;
    isBusy = false;
    worker->ClearFoodItems();
}

// ---- Customers -------------------------------------------------------------------------------------

bool StoreStallBehaviour::NeedItems() const {
    // With six slots the limit is 4, so a rack with four items still wants more and one with five
    // does not. The float division keeps the limit exact for capacities that 1.5 does not divide
    // evenly.
    return isOpened && static_cast<float>(Capacity()) / 1.5f >= static_cast<float>(itemCount);
}

bool StoreStallBehaviour::HasRequiredOrder(Item::Type type) const {
    return ShopLinks::TopItemOfType(storageContainerTea, type) != nullptr;
}

platform::GameObject* StoreStallBehaviour::GetItem(Item::Type type) {
    return ShopLinks::TopItemOfType(storageContainerTea, type);
}

void StoreStallBehaviour::RegroupItems() {
    // A rack without a zone is treated as zone 0 and spaced by the DuckToy height. One height
    // serves the whole pile, whatever lies in it.
    const int zoneId = zone ? zone->ZoneID() : 0;
    ShopLinks::RestackChildren(storageContainerTea, ShopLinks::ModelHeight(ShelfItemOfZone(zoneId)));
}

// ---- Save ------------------------------------------------------------------------------------------

std::vector<Item::Type> StoreStallBehaviour::Stock() const {
    std::vector<Item::Type> stock;
    if (platform::Transform* shelf = Shelf())
        for (platform::Transform* item : shelf->children())
            stock.push_back(ShopLinks::TypeOf(item->gameObject()));
    return stock;
}

void StoreStallBehaviour::RestoreStock() {
    // The exchange empties savedStock, so a second Initialise does not lay the same items out
    // again.
    std::vector<Item::Type> stock = std::exchange(savedStock, {});
    platform::Transform* shelf = Shelf();
    if (stock.empty() || !shelf) return;
    if (static_cast<int>(stock.size()) > Capacity()) {
        platform::Log::Warning("[Store Stall]: save: " + name() + " held " + std::to_string(stock.size()) +
                               " items, more than its " + std::to_string(Capacity()) + " slots; it keeps " +
                               std::to_string(Capacity()));
        // The list runs from the bottom up, so the cut takes the topmost items: of eight saved
        // items on six slots, the first six stay.
        stock.resize(static_cast<std::size_t>(Capacity()));
    }
    int skipped = 0;
    for (Item::Type type : stock) {
        platform::GameObject* item = ShopLinks::TakeItem(type);
        if (!item) {
            ++skipped;
            continue;
        }
        platform::Transform& node = item->transform();
        // The slot follows itemCount and not the position in the list, so a skipped item leaves no
        // gap: if the second of three is skipped, the third goes to slot 1.
        const std::size_t slot = static_cast<std::size_t>(itemCount);
        node.SetParent(shelf, false);
        if (slot < positions.size() && positions[slot]) node.SetPosition(positions[slot]->position());
        node.SetLocalRotation(IDENTITY);
        node.SetLocalScale(Vector3(1.0f));
        ++itemCount;
    }
    if (skipped > 0)
        platform::Log::Warning("[Store Stall]: save: " + name() + " held " + std::to_string(skipped) +
                               " items of no known kind; they are left out");
}

void StoreStallBehaviour::Load(const TableSaveData& data) {
    TableBehaviour::Load(data);
    isCashierOpened = data.isCashierOpened;
    // The range check uses maxUpgradeLevel, so that value has to be set on the object before Load
    // runs.
    upgradeLevel = Velmora::LoadedInRange(data.upgradeLevel, 0, maxUpgradeLevel, name() + " upgradeLevel");
    upgradePlacedCurrencyAmount =
        Velmora::LoadedInRange(data.upgradePlacedCurrencyAmount, 0, std::numeric_limits<int>::max(),
                               name() + " upgradePlacedCurrencyAmount");
}

// The shelf's contents are not part of this record; they travel separately through Stock and
// LoadStock.
TableSaveData StoreStallBehaviour::Save() {
    return TableSaveData(placedCurrencyAmount, isOpened, isUnlocked, moneyStackAmount, isCashierOpened,
                         upgradeLevel, upgradePlacedCurrencyAmount);
}

void StoreStallBehaviour::OnDestroy() {
    // The tween's completion callback uses this rack, so it must not run after the rack is
    // destroyed.
    if (openCase) openCase->Kill();
}
