/*
 * Runs a shop building that is bought with placed currency, then keeps a set of slots filled with
 * items and hands them out one at a time to the player and to workers. Initialise decides between
 * the two states: closed, it hides the building and lays a purchase pad; open, it records the
 * slots and starts the refill routine. A purchase goes through ActivateWithAnimation and then
 * Initialise again. The stack cupsAvailable joins both halves: the refill pushes onto it, and both
 * hand-over paths take from it through RemoveCup and push the item back when refused. Saved values
 * have to be loaded before Initialise, which acts on them.
 */
#include "shop/dispenser_building.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/particles/particles_controller.h"
#include "core/save/loaded_value.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/services/outside_services.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "player/max_text.h"
#include "shop/shop_links.h"
#include "shop/station_upgrade_pad.h"
#include "tables/table_links.h"
#include "tables/waiting_indicator_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/floating_text_base_behaviour.h"
#include "ui/floating_text_controller.h"

using platform::Vector3;

// The hash is worked out on the first call and kept in a function-local static, so later calls
// cost no lookup.
int DispenserBuilding::UPGRADE_PILLAR_HASH() {
    static const int hash = Velmora::ParticlesController::GetHash("Machine Upgrade");
    return hash;
}

platform::Transform* DispenserBuilding::FirstSpawnPoint() const {
    if (!itemSpawnPosition || itemSpawnPosition->childCount() == 0) return nullptr;
    return itemSpawnPosition->GetChild(0);
}

// Falls back to the building's own position when there are no spawn points, so callers need no
// null check.
Vector3 DispenserBuilding::HandOverPosition() const {
    if (platform::Transform* first = FirstSpawnPoint()) return first->position();
    return transform().position();
}

// ---- Opening ---------------------------------------------------------------------------------------

void DispenserBuilding::Initialise(TableZone* owner, bool openingAnimation) {
    EnsureCreated();
    zone = owner;
    // isPermanentOpened takes the open path even when the saved isOpened is false; the lines below
    // then set isOpened, so the next save records it as open.
    if (!isOpened && !isPermanentOpened) {
        gameObject().SetActive(false);
        CreateUnlockPad(true);
        (void)openingAnimation;
        return;
    }
    isOpened = true;
    isUnlocked = true;
    gameObject().SetActive(true);
    if (interactableZoneBehaviour) interactableZoneBehaviour->Initialise(this);
    if (waitingIndicatorBehaviour) waitingIndicatorBehaviour->gameObject().SetActive(false);
    if (graphicsGameObject) graphicsGameObject->SetActive(true);
    // While the opening animation runs the model grows by itself.
    if (graphicsObject && !openCase) {
        graphicsObject->SetActive(true);
        graphicsObject->transform().SetLocalScale(graphicsObjectScale);
    }
    if (lockGameObject) lockGameObject->SetActive(false);
    // Initialise runs again after a purchase, so the list is emptied first; otherwise each slot
    // would be counted twice. The positions are world positions taken now, and moving the building
    // later does not update them.
    cupSpawnPositions.clear();
    if (itemSpawnPosition)
        for (platform::Transform* point : itemSpawnPosition->children())
            cupSpawnPositions.push_back(point->position());
    // The handle doubles as a guard: a second Initialise must not start a second refill loop
    // beside the first. OnDisable empties it, which lets a later Initialise start the loop again.
    if (!spawnItems) spawnItems = StartRoutine(SpawnItems());
    if (cupAnimation && !openCase) cupAnimation->SetActive(true);
    ApplyLevelValues();
}

// Derives the working values from upgradeLevel. A level outside upgradeCapacity leaves maxCups as
// it was. The delay shrinks by 0.3 a level: level 0 gives 2.0, level 3 gives 1.1.
void DispenserBuilding::ApplyLevelValues() {
    if (upgradeLevel >= 0 && upgradeLevel < static_cast<int>(upgradeCapacity.size()))
        maxCups = upgradeCapacity[static_cast<std::size_t>(upgradeLevel)];
    cupSpawnDelay = 2.0f - 0.3f * static_cast<float>(upgradeLevel);
}

void DispenserBuilding::CreateUnlockPad(bool withAnimation) {
    if (purchaseAreaBehaviour) {
        // The previous pad is disabled before its pointer is dropped, as nothing here could reach
        // it afterwards.
        purchaseAreaBehaviour->Disable();
        purchaseAreaBehaviour = nullptr;
    }
    PurchaseAreaBehaviour* pad =
        TableLinks::createTablePurchaseZone ? TableLinks::createTablePurchaseZone() : nullptr;
    // Without a pad purchaseAreaBehaviour stays null, which is why the other methods test it
    // before use.
    if (!pad) {
        platform::Log::Warning("[Dispenser]: no purchase pad for " + name() + "; it cannot be bought");
        return;
    }
    purchaseAreaBehaviour = pad;
    pad->TransformInitialise(transform().position() + purchaseZonePosition,
                             platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), purchaseZoneSize, PAD_CANVAS_SIZE,
                             PAD_BORDER_MULTIPLIER);
    pad->Initialise(this, !isUnlocked, false, false, false, false);
    if (withAnimation)
        pad->EnableWithAnimation();
    else
        pad->Enable();
}

// Opens the building and starts the growth of its model. isOpened is set before anything else, so
// a second call returns at once. The level starts from 0 whatever it held before.
void DispenserBuilding::ActivateWithAnimation() {
    if (isOpened) return;
    isOpened = true;
    upgradeLevel = 0;
    OnTableOpened();
    gameObject().SetActive(true);
    Velmora::ParticlesController::PlayParticle(PARTICLE_CONFETTI_HASH(), transform().position());
    if (isAutoMachine) {
        if (platform::OutsideServices* services = platform::OutsideServices::Current())
            services->GetAnalytics().LogEvent(objectName + "_Unlocked");
    }
    // Runs when the growth ends, or straight away when there is no model. openCase is cleared
    // first because Initialise reads a set openCase as "still growing" and then leaves the model's
    // scale and the cup animation alone.
    auto afterOpening = [this] {
        openCase.reset();
        Unlock();
        Velmora::LevelSystem::NavMeshController::RecalculateNavMesh([] {});
        if (!cupAnimation) return;
        cupAnimationCase = Velmora::Tween::DelayedCall(CUP_ANIMATION_DELAY, [this] {
            cupAnimationCase.reset();
            cupAnimation->SetActive(true);
            cupAnimation->transform().SetLocalPosition(Vector3(0.00044f, -0.00427f, 0.00693f));
        });
    };
    if (!graphicsObject) {
        afterOpening();
        return;
    }
    graphicsObject->SetActive(true);
    graphicsObject->transform().SetLocalScale(Vector3(0.0f));
    openCase = Velmora::DOScale(graphicsObject->transform(), graphicsObjectScale, OPEN_TIME);
    openCase->SetEasing(Velmora::Ease::Type::BackOut);
    openCase->OnComplete(afterOpening);
}

// The order matters. ActivateWithAnimation sets isOpened and openCase, so the Initialise below
// takes the open path and does not disturb the growing model; called first, it would hide the
// building and lay a new pad. For a dispenser that is already open, just the save request and the
// haptic pulse remain.
void DispenserBuilding::OnPurchaseCompleted() {
    if (!isOpened) {
        ActivateWithAnimation();
        Raise(TableLinks::OnTablePurchaseCompleted, *this);
        RetirePurchaseArea();
        platform::AudioController::PlaySound(platform::AudioController::GetSounds().tableOpenSound);
        Initialise(zone, false);
        if (TutorialController::CurrentTutorialStage() != TutorialStage::Done)
            TutorialController::OnFirstDispenserOpened(this);
    }
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(0.5f, 0.7f);
}

// Money counts towards the upgrade once the building is open and towards the purchase before that.
// The pad is given what is still missing: with a price of 100 and 30 already placed, another 20
// makes it show 50.
void DispenserBuilding::PlaceCurrency(int amount) {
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

void DispenserBuilding::FillRewardedAdSlider(float /*sliderPercent*/) {
    platform::Log::Error("[Dispenser]: " + name() + " cannot be opened by a rewarded ad");
}

// The price is indexed by the current level, so entry 0 is what a level 0 dispenser pays. Past the
// end of the table the result is 0.
int DispenserBuilding::UpgradePriceAmount() const {
    if (upgradeLevel < 0 || upgradeLevel >= static_cast<int>(upgradePrices.size())) return 0;
    return upgradePrices[static_cast<std::size_t>(upgradeLevel)];
}

// Unlock and Lock pass the state on to the purchase pad, while SetUnlockState switches the lock
// object instead and leaves the pad as it is.
void DispenserBuilding::Unlock() {
    isUnlocked = true;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetBlockState(false);
}

void DispenserBuilding::Lock() {
    isUnlocked = false;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetBlockState(true);
}

void DispenserBuilding::SetUnlockState(bool state) {
    isUnlocked = state;
    if (lockGameObject) lockGameObject->SetActive(!state);
}

void DispenserBuilding::CreateUpgradeZone(bool animation) {
    OpenStationUpgradePad(*this, upgradeZoneTransform, upgradeLevel, upgradePrices.size(), animation,
                          "Dispenser");
}

// ---- Production ------------------------------------------------------------------------------------

platform::Routine DispenserBuilding::SpawnItems() {
    // The loop has no exit of its own; it ends when its routine is stopped. Each round waits,
    // fills the free slots, shows the sign if the stack is full, and rests.
    for (;;) {
        co_await platform::WaitForSeconds{CYCLE_CHECK_DELAY};
        // Items follow the 0.02 s rhythm on the clock, not on frames: a frame longer than a step lays
        // every item that is due, so a refill takes the same time at any frame rate.
        const float start = platform::Time::time();
        // Counts the items of this refill, not those already in the slots, because it is compared
        // with the time since the refill began.
        int laid = 0;
        while (cupsAvailable.size() < cupSpawnPositions.size()) {
            // The leading 1 makes the first item due at once. With a step of 0.02 s, 0.05 s after
            // the start gives 1 + 2 = 3 items due. The small 1e-3 keeps a quotient such as 1.9999
            // from being cut down to 1 by float rounding.
            const int due = 1 + static_cast<int>((platform::Time::time() - start) / SPAWN_STEP + 1e-3f);
            bool failed = false;
            while (laid < due && cupsAvailable.size() < cupSpawnPositions.size()) {
                if (!SpawnItem()) {
                    // When no item can be had, the refill is given up until the next round instead
                    // of being tried again on every frame.
                    failed = true;
                    break;
                }
                ++laid;
            }
            if (failed || cupsAvailable.size() >= cupSpawnPositions.size()) break;
            co_await platform::NextFrame{};
        }
        // Without the empty check a dispenser with no slots would count as full, since 0 >= 0.
        if (!cupSpawnPositions.empty() && cupsAvailable.size() >= cupSpawnPositions.size()) ShowMaxText();
        co_await platform::WaitForSeconds{CYCLE_REST};
    }
}

bool DispenserBuilding::SpawnItem() {
    platform::GameObject* item = ShopLinks::TakeItem(itemType);
    if (!item) return false;
    platform::Transform* first = FirstSpawnPoint();
    // The current count is also the index of the next free slot: items are added and removed at
    // the end, so the filled slots stay contiguous from 0.
    const std::size_t slot = cupsAvailable.size();
    platform::Transform& node = item->transform();
    node.SetPosition(slot < cupSpawnPositions.size() ? cupSpawnPositions[slot] : transform().position());
    if (first) node.SetRotation(first->rotation());
    cupsAvailable.push_back(item);
    // Items hang under the first spawn point whatever their slot. Under itemSpawnPosition they
    // would join the children that Initialise counts as slots.
    if (first) node.SetParent(first, true);
    return true;
}

// Takes the newest item, or returns null when there is none. The item leaves the list here, so the
// caller has to hand it over or push it back. The sign goes too, as a slot is now free.
platform::GameObject* DispenserBuilding::RemoveCup(int /*ignored*/) {
    if (cupsAvailable.empty()) return nullptr;
    platform::GameObject* item = cupsAvailable.back();
    cupsAvailable.pop_back();
    HideMaxText();
    return item;
}

void DispenserBuilding::ShowMaxText() {
    // The refill loop calls this every round while the stack is full, so a sign that is still
    // showing is kept instead of spawning another.
    if (maxText && maxText->gameObject().activeSelf()) return;
    maxText = MaxText::Spawn(transform().position(), maxTextLastTime, true);
}

void DispenserBuilding::HideMaxText() {
    // The pointer is cleared before the checks, so even the early return leaves no stale sign
    // behind and a repeated call does nothing.
    FloatingTextBaseBehaviour* text = std::exchange(maxText, nullptr);
    // Signs live in the floating texts' pools as long as their controller does; once it is gone, or at
    // shutdown when everything is on its way out, the sign is not ours to touch.
    if (!text || !FloatingTextController::Instance() || text->gameObject().destroyed()) return;
    if (text->gameObject().activeSelf()) text->gameObject().SetActive(false);
}

// ---- Player ----------------------------------------------------------------------------------------

void DispenserBuilding::OnZoneEnter(ShopPlayer* player) {
    if (!isUnlocked || !player) return;
    playerBehavior = player;
    isPlayerEnteredZone = true;
    // A player with full hands gets the sign. One who is already picking is left alone, as
    // EnableDispenser would refuse that case anyway.
    if (!player->HasFreeSpace()) {
        player->ShowMaxText();
    } else if (!player->IsPickingItem()) {
        EnableDispenser();
    }
}

void DispenserBuilding::OnZoneExit(ShopPlayer* /*player*/) {
    if (!isUnlocked) return;
    isPlayerEnteredZone = false;
    if (waitingIndicatorBehaviour) waitingIndicatorBehaviour->Disable();
}

// Hands over at most one item per call. During the two tutorial stages below nothing is given out.
void DispenserBuilding::EnableDispenser() {
    const TutorialStage stage = TutorialController::CurrentTutorialStage();
    if (stage == TutorialStage::OpenFirstDispenser || stage == TutorialStage::OpenSelfSerivceCounter) return;
    ShopPlayer* player = playerBehavior;
    if (!player || player->IsPickingItem() || cupsAvailable.empty() || player->IsCarryingTrash()) return;
    // The chain may call again after the stack filled up; an item taken then would be lost.
    if (!player->HasFreeSpace()) return;
    platform::GameObject* item = RemoveCup();
    // RemoveCup has already taken the item off the stack, so a refusal must put it back or it
    // would be lost from the slots.
    if (!player->PickItem(itemType, HandOverPosition(), this, *item)) {
        cupsAvailable.push_back(item);
        return;
    }
    platform::AudioController::PlaySound(platform::AudioController::GetSounds().itemPickUpSound);
}

// ---- Workers ---------------------------------------------------------------------------------------

void DispenserBuilding::PickItem(IItemCarrying* carrier, ShopWorker* worker) {
    if (!isUnlocked || !worker || worker->IsCarryingTrash()) return;
    if (!carrier) carrier = worker;
    worker->StopMoving();
    // One worker at a time holds the dispenser through workerPlacing. Another worker is queued to
    // try again later; its older retry is dropped first, so it has at most one pending.
    if (workerPlacing && workerPlacing != worker) {
        DropRetry(worker);
        workerRetries.emplace_back(worker, StartRoutine(RetryWorker(carrier, worker)));
        return;
    }
    if (worker->HasFreeSpace() && !cupsAvailable.empty()) {
        workerPlacing = worker;
        platform::GameObject* item = RemoveCup();
        // On success workerPlacing stays set, so the same worker passes the check above on its
        // next call. The place is given up below, once that worker is full, the stack is empty or
        // a hand-over fails.
        if (carrier->AddItem(itemType, this, item)) return;
        // The hand-over failed: the item goes back and the worker leaves with what it has.
        cupsAvailable.push_back(item);
    }
    workerPlacing = nullptr;
    worker->SwitchToDelivering();
}

platform::Routine DispenserBuilding::RetryWorker(IItemCarrying* carrier, ShopWorker* worker) {
    co_await platform::WaitForSeconds{WORKER_RETRY_DELAY};
    // The routine removes its own entry before calling PickItem. If the entry were still there and
    // the dispenser still busy, DropRetry would stop the very routine that is running.
    for (auto it = workerRetries.begin(); it != workerRetries.end(); ++it)
        if (it->first == worker) {
            workerRetries.erase(it);
            break;
        }
    PickItem(carrier, worker);
}

void DispenserBuilding::DropRetry(ShopWorker* worker) {
    for (auto it = workerRetries.begin(); it != workerRetries.end(); ++it)
        if (it->first == worker) {
            StopRoutine(it->second);
            workerRetries.erase(it);
            return;
        }
}

// Clears both traces of a worker, its pending retry and its hold on the dispenser. A hold left
// behind would keep the other workers retrying without end.
void DispenserBuilding::ReleaseWorker(ShopWorker* worker) {
    if (!worker) return;
    DropRetry(worker);
    if (workerPlacing == worker) workerPlacing = nullptr;
}

// ---- Save ------------------------------------------------------------------------------------------

void DispenserBuilding::Load(const SaveData& save) {
    // Load just fills the fields; Initialise is what turns them into an open or closed building
    // and applies the level.
    isOpened = save.isOpened;
    placedCurrencyAmount = LoadedPlacedAmount(save.placedCurrencyAmount);
    upgradeLevel = Velmora::LoadedInRange(save.upgradeLevel, 0, maxUpgradeLevel, name() + " upgradeLevel");
    upgradePlacedCurrencyAmount =
        Velmora::LoadedInRange(save.upgradePlacedCurrencyAmount, 0, std::numeric_limits<int>::max(),
                               name() + " upgradePlacedCurrencyAmount");
}

// isUnlocked is not stored, since Initialise sets it for an open dispenser. itemType is written
// here, but Load does not read it back.
DispenserBuilding::SaveData DispenserBuilding::SaveRecord() const {
    SaveData save;
    save.itemType = itemType;
    save.placedCurrencyAmount = placedCurrencyAmount;
    save.isOpened = isOpened;
    save.upgradeLevel = upgradeLevel;
    save.upgradePlacedCurrencyAmount = upgradePlacedCurrencyAmount;
    return save;
}

void DispenserBuilding::OnDisable() {
    // An empty handle is what Initialise looks for when it decides whether to start the refill
    // loop.
    spawnItems = {};
    workerRetries.clear();
    HideMaxText();
}

void DispenserBuilding::OnDestroy() {
    // Both tweens call back into this object through a captured this, so they must be killed
    // before it goes away.
    if (openCase) openCase->Kill();
    if (cupAnimationCase) cupAnimationCase->Kill();
    HideMaxText();
}
