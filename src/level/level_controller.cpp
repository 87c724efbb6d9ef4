/*
 * Carries a level from start-up to the move onwards. Initialise makes the pools, fetches the level
 * record and requests the level scene, which loads asynchronously; control comes back through
 * OnLevelCreated, which restores the zones, creates the player, initialises the zones and has the
 * walkable mesh built. The state is static, so spawners and queries need no instance, and spawners
 * give null while there are no pools. Separately, a single delayed call drives the ad breaks: each
 * look arranges the next until a break starts, and the end of that break begins a new wait.
 */
#include "level/level_controller.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "ads/dravix.h"
#include "core/particles/particles_controller.h"
#include "core/pool/pool.h"
#include "core/pool/pool_generic.h"
#include "core/pool/pool_settings.h"
#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "economy/currencies_controller.h"
#include "economy/money_burst.h"
#include "economy/money_stack_behaviour.h"
#include "economy/profit_up_upgrade.h"
#include "economy/purchase_area_behaviour.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_events_handler.h"
#include "level/level.h"
#include "level/level_player.h"
#include "level/level_save.h"
#include "level/locations_save.h"
#include "level/nav_mesh_controller.h"
#include "level/next_location_behaviour.h"
#include "level/player_level_link.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/camera_controller.h"
#include "player/player_behavior.h"
#include "tables/table_links.h"
#include "tutorial/tutorial_stage.h"

using platform::GameObject;
using platform::Prefab;
using platform::Vector3;
using Velmora::Pool;
using Velmora::PooledObjectSettings;
using Velmora::PoolGeneric;
using Velmora::PoolSettings;
using Velmora::LevelSystem::NavMeshController;

// A null pool means its template was not valid, and the matching spawner then returns null.
// Keeping all pools in one struct lets a single reset drop them together.
struct LevelController::Pools {
    std::unique_ptr<PoolGeneric<PurchaseAreaBehaviour>> purchaseZone;
    std::unique_ptr<PoolGeneric<PurchaseAreaBehaviour>> tablePurchaseZone;
    std::unique_ptr<PoolGeneric<PurchaseAreaBehaviour>> stallUpgradeZone;
    std::unique_ptr<Pool> purchaseAreaAdTrigger;
    std::unique_ptr<Pool> visitors;
    std::unique_ptr<Pool> vips;
    // Indexed by zone id; entries may be null.
    std::vector<std::unique_ptr<Pool>> workers;
    std::unique_ptr<Pool> unicyclePowerups;
    std::unique_ptr<Pool> skateboardPowerups;
    std::unique_ptr<Pool> skipIts;
};

LevelController* LevelController::levelController = nullptr;
Level* LevelController::currentLevel = nullptr;
LevelPlayer* LevelController::playerBehavior = nullptr;
GameObject* LevelController::playerObject = nullptr;
GameObject* LevelController::charSelectionBehaviour = nullptr;
std::vector<Prefab> LevelController::playerGraphicsPrefabs;
float LevelController::profitMultiplier = 1.0f;
LevelSave* LevelController::levelSaveData = nullptr;
LevelController::LevelSceneBuilder LevelController::levelSceneBuilder;
LevelController::LevelContentSetup LevelController::levelContentSetup;
std::unique_ptr<LevelController::Pools> LevelController::pools;
Velmora::TweenCasePtr LevelController::adBreakTimer;
float LevelController::adWaitStart = 0.0f;
int LevelController::adBreaksShown = 0;
// The subscriptions are static like the handlers' data, so they stay active until OnDestroy or
// ResetStatics resets them.
platform::Subscription LevelController::upgradeListener;
platform::Subscription LevelController::lobbyMachineListener;
std::vector<TableBehaviour*> LevelController::UnlockedLobbyMachines;
platform::Event<LevelController, Level&> LevelController::OnLevelLoaded;

TOYSHOP_STATIC_RESET({ LevelController::ResetStatics(); });

void LevelController::ResetStatics() {
    levelController = nullptr;
    currentLevel = nullptr;
    playerBehavior = nullptr;
    playerObject = nullptr;
    charSelectionBehaviour = nullptr;
    playerGraphicsPrefabs.clear();
    profitMultiplier = 1.0f;
    levelSaveData = nullptr;
    levelSceneBuilder = nullptr;
    levelContentSetup = nullptr;
    pools.reset();
    adBreakTimer.reset();
    adWaitStart = 0.0f;
    adBreaksShown = 0;
    upgradeListener.Reset();
    lobbyMachineListener.Reset();
    UnlockedLobbyMachines.clear();
    OnLevelLoaded.Clear();
}

namespace {

/// Clears the level controller's reference to an object it created when that object is freed, so the
/// save flush never reads a player that is gone.
class ForgetOnRelease final : public platform::Component {
public:
    std::function<void()> forget;
    // The destructor, not OnDestroy: an object that was never active is freed without OnDestroy.
    ~ForgetOnRelease() override {
        if (forget) forget();
    }
};

// Gives null for an invalid template, so every user of the result has to check the pointer before
// taking an object.
template <typename P>
std::unique_ptr<P> SinglePool(const Prefab& prefab, const std::string& name) {
    if (!prefab.valid()) return nullptr;
    return std::make_unique<P>(PoolSettings(name, prefab, 0, true));
}

// Drops invalid models and makes a pool only if one is left. For an empty list the result is null,
// and TakeCustomer passes that on as no customer.
std::unique_ptr<Pool> MultiPool(const std::vector<Prefab>& models, const std::string& name) {
    std::vector<Pool::MultiPoolPrefab> entries;
    for (const Prefab& model : models)
        if (model.valid()) entries.emplace_back(model, 1);
    if (entries.empty()) return nullptr;
    return std::make_unique<Pool>(PoolSettings(name, std::move(entries), 3, true));
}

// Sets position, rotation and scale on every take, so a reused customer does not start in the pose
// its previous use left it in.
GameObject* TakeCustomer(Pool* pool) {
    if (!pool) return nullptr;
    PooledObjectSettings settings(true, false);
    settings.SetPosition(Vector3{0.0f})
        .SetEulerRotation(Vector3{0.0f, 180.0f, 0.0f})
        .SetLocalScale(Vector3{1.0f});
    return pool->GetPooledObject(settings);
}

PurchaseAreaBehaviour* TakePad(PoolGeneric<PurchaseAreaBehaviour>* pool) {
    return pool ? pool->GetPooledComponent(true) : nullptr;
}

GameObject* TakePlaced(Pool* pool, const Vector3& position) {
    return pool ? pool->GetPooledObject(position, true) : nullptr;
}

}  // namespace

void LevelController::Initialise() {
    levelController = this;
    if (levelContentSetup) levelContentSetup(*this);
    // Seeds the timer with the first-ad wait because ShowADAfterDelay, at the end of this method,
    // reads it to time the first look.
    if (Dravix::instance) Velmora::AdsManager::adTimer = Dravix::instance->maxWaitToShowFirstAd;

    pools = std::make_unique<Pools>();
    pools->purchaseZone =
        SinglePool<PoolGeneric<PurchaseAreaBehaviour>>(purchaseZoneObject, purchaseZoneObject.name());
    pools->tablePurchaseZone = SinglePool<PoolGeneric<PurchaseAreaBehaviour>>(tablePurchaseZoneObject,
                                                                              tablePurchaseZoneObject.name());
    pools->stallUpgradeZone = SinglePool<PoolGeneric<PurchaseAreaBehaviour>>(
        dispenserUpgradePurchaseObject, dispenserUpgradePurchaseObject.name());
    pools->purchaseAreaAdTrigger =
        SinglePool<Pool>(purchaseAreaAdTriggerObject, purchaseAreaAdTriggerObject.name());

    pools->visitors = MultiPool(animalsDatabase.customerModels, "Visitor");
    pools->vips = MultiPool(animalsDatabase.vipModels, "VIP");

    // An invalid template still adds a null entry, which keeps index and zone id equal: with
    // templates valid, invalid, valid, zone 2 finds its pool at index 2 and zone 1 has none.
    for (std::size_t i = 0; i < workerPrefabObject.size(); ++i)
        pools->workers.push_back(SinglePool<Pool>(workerPrefabObject[i], "Worker" + std::to_string(i)));
    pools->unicyclePowerups = SinglePool<Pool>(unicyclePowerupPrefab, "SpeedPowerup");
    pools->skateboardPowerups = SinglePool<Pool>(skateboardPowerupPrefab, "SkateboardPowerup");
    pools->skipIts = SinglePool<Pool>(skipItPrefab, "SkipItFree");

    playerGraphicsPrefabs = animalsDatabase.playerGraphicsModels;
    TableLinks::createTablePurchaseZone = [] { return CreateTablePurchaseZone(); };
    // The subscription outlives this call, so the check keeps a repeated Initialise from adding a
    // second handler.
    if (!lobbyMachineListener.Active())
        lobbyMachineListener = TableLinks::OnLobbyMachineUnlocked.Subscribe([](TableBehaviour& table) {
            // A table reported more than once stays in the list a single time.
            if (std::find(UnlockedLobbyMachines.begin(), UnlockedLobbyMachines.end(), &table) ==
                UnlockedLobbyMachines.end())
                UnlockedLobbyMachines.push_back(&table);
        });

    if (!upgradeListener.Active())
        upgradeListener = Velmora::Upgrades::UpgradesEventsHandler::OnUpgraded.Subscribe(
            [](Velmora::Upgrades::UpgradeType type, Velmora::Upgrades::BaseUpgrade*) {
                if (type == Velmora::Upgrades::UpgradeType::ProfitUp) RecalculateProfitUp();
            });
    // The listener above hears only of later upgrades; this call picks up the stage already
    // reached.
    RecalculateProfitUp();

    // The pointer is kept and used by OnLevelCreated, NextLevelID and MoveToLevel, each of which
    // checks it for null. LoadLevel does not check, so it may be called only in the non-null
    // branch here.
    levelSaveData = Velmora::SaveController::GetSaveObject<LevelSave>("level");
    if (!levelSaveData) {
        platform::Log::Error("[LevelController]: the level record is unavailable; the level is not loaded");
    } else {
        LoadLevel(levelSaveData->CurrentLevelID);
    }

    // The scene loads asynchronously, so the drummer is looked up when the delay ends, and
    // controller and level are tested at that moment. Until the sound is handed over, PlayZoneTune
    // returns without playing.
    Velmora::Tween::DelayedCall(3.0f, [] {
        if (levelController && currentLevel && currentLevel->drummer)
            currentLevel->drummer->gameplaySound = levelController->gameplaySound;
    });
    ShowADAfterDelay();
}

void LevelController::OnDestroy() {
    // Only the registered controller may tear down the shared state; destroying another instance
    // must not drop the pools or the timer in use.
    if (levelController != this) return;
    Velmora::Tween::KillActive(adBreakTimer);
    adBreakTimer.reset();
    upgradeListener.Reset();
    lobbyMachineListener.Reset();
    // The hook leads to the pools, so it is removed along with them.
    TableLinks::createTablePurchaseZone = nullptr;
    levelController = nullptr;
    pools.reset();
}

void LevelController::SetLevelSceneBuilder(LevelSceneBuilder builder) {
    levelSceneBuilder = std::move(builder);
}

void LevelController::SetLevelContentSetup(LevelContentSetup setup) {
    levelContentSetup = std::move(setup);
}

// Records the id first, then requests the scene. It returns before the level exists; the rest of
// the set-up waits for OnLevelCreated.
void LevelController::LoadLevel(int levelID) {
    levelSaveData->CurrentLevelID = levelID;
    if (navMeshSurface) NavMeshController::Initialise(navMeshSurface);
    const LevelData* level = levelsDatabase.GetLevelByIndex(levelID);
    if (!level) {
        platform::Log::Warning("[LevelController]: the level list is empty; no level to load");
        return;
    }
    platform::SceneManager& scenes = platform::Engine::Current().scenes();
    // A scene that can already be loaded is used as it is. The builder is registered only for a
    // name the scene list cannot load, so loading the same level again does not add it twice.
    if (!scenes.CanLoad(level->levelName)) {
        if (!levelSceneBuilder) {
            platform::Log::Error("[LevelController]: level scene " + level->levelName + " has no builder");
            return;
        }
        // The lambda runs later, when the scene is loaded, so it holds copies. The level pointer
        // leads into this controller's database and could dangle by then.
        LevelSceneBuilder builder = levelSceneBuilder;
        LevelData data = *level;
        scenes.registry().Add(level->levelName,
                              [builder, data](platform::Scene& scene) { builder(scene, data); });
    }
    // Additive loading keeps the current scene, and this controller with it, alive beside the
    // level.
    scenes.LoadSceneAsync(level->levelName, platform::LoadSceneMode::Additive);
}

// The order matters: saved zones are loaded before they are initialised, the player exists before
// the zones receive it, and the mesh is requested last, once the zones, player and stand are in
// place.
void LevelController::OnLevelCreated(Level& level) {
    currentLevel = &level;
    if (levelSaveData) level.OnLevelLoaded(*levelSaveData);

    // Cleared first, so that without a valid player template the zones are initialised with null
    // and not with a previous level's player.
    playerBehavior = nullptr;
    playerObject = nullptr;
    LevelController* controller = levelController;
    if (controller && controller->playerPrefabObject.valid()) {
        GameObject& player = platform::Engine::Current().Instantiate(controller->playerPrefabObject);
        player.transform().SetLocalPosition(Vector3{0.0f});
        player.transform().SetLocalRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
        player.transform().SetLocalScale(Vector3{1.0f});
        playerObject = &player;
        playerBehavior = player.GetComponent<LevelPlayer>();
        // A template without a LevelPlayer can still serve: if it has a PlayerBehavior, a
        // PlayerLevelLink wrapped around that takes the role. With neither, playerBehavior stays
        // null while playerObject is set.
        if (!playerBehavior)
            if (auto* character = player.GetComponent<PlayerBehavior>())
                playerBehavior = &player.AddComponent<PlayerLevelLink>(*character);
        // The object's address is captured and compared on release, so an old player freed after a
        // new one was created leaves the new pointers alone.
        player.AddComponent<ForgetOnRelease>().forget = [object = &player] {
            if (playerObject != object) return;
            playerObject = nullptr;
            playerBehavior = nullptr;
        };
        if (playerBehavior && levelSaveData)
            playerBehavior->Initialise(levelSaveData->isHoverBoardPermaUnlocked, levelSaveData->selectedChar);
        else if (!playerBehavior)
            platform::Log::Warning("[LevelController]: the player template has no player component");
    }

    level.InitialisePlayer(playerBehavior);
    level.RecalculateNurses();
    if (level.nextLocation) {
        // Set before Initialise so the way on already knows its destination, or -1 when the
        // current level is the last.
        level.nextLocation->nextLevelID = NextLevelID();
        level.nextLocation->Initialise(level);
    }

    // Depends on the object alone, so a player without a player component is still placed and
    // followed. With no spawn point it stays at the origin. The move comes before the camera gets
    // its target.
    if (playerObject) {
        if (platform::Transform* spawn = level.GetSpawnPoint())
            playerObject->transform().SetPosition(spawn->position());
        CameraController::SetMainTarget(&playerObject->transform());
    }

    charSelectionBehaviour = nullptr;
    if (controller && controller->charSelectionPrefabObject.valid()) {
        GameObject& stand = platform::Engine::Current().Instantiate(controller->charSelectionPrefabObject);
        stand.transform().SetLocalPosition(Vector3{0.0f});
        stand.transform().SetLocalRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
        stand.transform().SetLocalScale(Vector3{1.0f});
        // Switched off as soon as it is made; CharSelectionObject hands it out for others to show.
        stand.SetActive(false);
        if (platform::Transform* point = level.GetCharacterSelectionPoint())
            stand.transform().SetPosition(point->position());
        charSelectionBehaviour = &stand;
        stand.AddComponent<ForgetOnRelease>().forget = [object = &stand] {
            if (charSelectionBehaviour == object) charSelectionBehaviour = nullptr;
        };
    }

    // The level may be destroyed before the mesh is finished, so the callback reads currentLevel
    // afresh and raises nothing when it is null. Listeners therefore run after the whole set-up
    // above, with zones and player ready.
    NavMeshController::CalculateNavMesh([] {
        if (currentLevel) OnLevelLoaded.Invoke(*currentLevel);
    });
}

// With three levels, ids 0 to 2, current level 1 gives 2 and current level 2 gives -1. It also
// gives -1 before the controller or the record exists.
int LevelController::NextLevelID() {
    if (!levelController || !levelSaveData) return -1;
    // Level ids index the level list (LoadLevel reads them so).
    const int next = levelSaveData->CurrentLevelID + 1;
    return next >= 0 && next < static_cast<int>(levelController->levelsDatabase.levels.size()) ? next : -1;
}

// Does nothing for an id outside the list or without the locations record; both are checked before
// anything changes. After that the order of steps is fixed: piles, zone records, current id, save,
// restart.
void LevelController::MoveToLevel(int levelID) {
    if (!levelSaveData || !levelController || levelID < 0 ||
        levelID >= static_cast<int>(levelController->levelsDatabase.levels.size())) {
        platform::Log::Error("[LevelController]: there is no level " + std::to_string(levelID) +
                             " to move to");
        return;
    }
    auto* locations = Velmora::SaveController::GetSaveObject<LocationsSave>(LocationsSave::SAVE_KEY);
    if (!locations) return;
    // What lies on the piles goes with the player; what was bought stays in the level's kept record.
    for (MoneyStackBehaviour* pile : platform::Engine::Current().FindObjectsOfType<MoneyStackBehaviour>())
        if (pile->CollectedMoney() > 0) pile->PickMoney();
    // Done before ZoneSaves is exchanged, so the record is no longer tied to the live zones of the
    // level being left when it receives another level's records.
    levelSaveData->UnlinkZones();
    // Needs the old CurrentLevelID, which is why the id changes only further down. Going from
    // level 0 to 1 keeps the zones under 0, takes those of 1, then sets the id to 1. The
    // moved-from vector is refilled by the next statement.
    locations->Keep(levelSaveData->CurrentLevelID, std::move(levelSaveData->ZoneSaves));
    levelSaveData->ZoneSaves = locations->Take(levelID);
    locations->NextLocationPlacedCurrency = 0;
    platform::Log::Info("[LevelController]: moves on from level " +
                        std::to_string(levelSaveData->CurrentLevelID) + " to level " +
                        std::to_string(levelID));
    levelSaveData->CurrentLevelID = levelID;
    // Has to come before the restart request: Initialise picks the level to load from the saved
    // record, so the new id and zones must be written by then.
    Velmora::SaveController::ForceSave();
    platform::Engine::Current().RequestRestart();
}

void LevelController::OnLevelDestroyed(Level& level) {
    // Compares first, because another level may have registered itself before this one goes away.
    if (currentLevel == &level) currentLevel = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Spawners

GameObject* LevelController::SpawnVisitor() {
    // The pools exist only between Initialise and OnDestroy; outside that span this and the other
    // spawners return null.
    return pools ? TakeCustomer(pools->visitors.get()) : nullptr;
}

GameObject* LevelController::SpawnVIP() {
    return pools ? TakeCustomer(pools->vips.get()) : nullptr;
}

PurchaseAreaBehaviour* LevelController::CreatePurchaseZone() {
    return pools ? TakePad(pools->purchaseZone.get()) : nullptr;
}

PurchaseAreaBehaviour* LevelController::CreateTablePurchaseZone() {
    return pools ? TakePad(pools->tablePurchaseZone.get()) : nullptr;
}

PurchaseAreaBehaviour* LevelController::CreateStallUpgradeZone() {
    return pools ? TakePad(pools->stallUpgradeZone.get()) : nullptr;
}

GameObject* LevelController::CreatePurchaseAreaAdTrigger() {
    if (!pools || !pools->purchaseAreaAdTrigger) return nullptr;
    return pools->purchaseAreaAdTrigger->GetPooledObject(true);
}

GameObject* LevelController::SpawnNurse(const Vector3& position, int zoneID) {
    // Checks the range before the id is used as an index. An id in range can still lead to a null
    // pool, which TakePlaced turns into null.
    if (!pools || zoneID < 0 || zoneID >= static_cast<int>(pools->workers.size())) return nullptr;
    Pool* pool = pools->workers[static_cast<std::size_t>(zoneID)].get();
    return TakePlaced(pool, position);
}

// Applies the same range test as SpawnNurse plus the null test, so a caller can find out whether a
// zone has a pool without taking a worker from it.
bool LevelController::HasNursePool(int zoneID) {
    return pools && zoneID >= 0 && zoneID < static_cast<int>(pools->workers.size()) &&
           pools->workers[static_cast<std::size_t>(zoneID)] != nullptr;
}

GameObject* LevelController::SpawnUnicyclePowerup(const Vector3& position) {
    return pools ? TakePlaced(pools->unicyclePowerups.get(), position) : nullptr;
}

GameObject* LevelController::SpawnSkateboardPowerup(const Vector3& position) {
    return pools ? TakePlaced(pools->skateboardPowerups.get(), position) : nullptr;
}

GameObject* LevelController::SpawnSkipIt(const Vector3& position) {
    return pools ? TakePlaced(pools->skipIts.get(), position) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Profit and the ad break

void LevelController::RecalculateProfitUp() {
    // Without any upgrade data (a scene built without it) the multiplier stays at its neutral 1.
    if (UpgradesController::ActiveUpgrades().empty()) return;
    auto* upgrade = UpgradesController::GetUpgrade<Velmora::Upgrades::ProfitUpUpgrade>(
        Velmora::Upgrades::UpgradeType::ProfitUp);
    // With no upgrade, or no current stage below, the multiplier keeps its last value and does not
    // fall back to 1.
    if (!upgrade) return;
    if (const auto* stage = upgrade->GetCurrentStage()) profitMultiplier = stage->ProfitMultiplier();
}

// Starts a new wait from now. The first look comes after one second at most: a timer of 60 gives 1
// s, a timer of 0 looks without delay.
void LevelController::ShowADAfterDelay() {
    adWaitStart = platform::Time::time();
    CheckAdBreakIn(std::min(static_cast<float>(Velmora::AdsManager::adTimer), AD_BREAK_RECHECK));
}

void LevelController::CheckAdBreakIn(float seconds) {
    // Cancelling the pending call keeps a single chain of looks, however often this is called.
    Velmora::Tween::KillActive(adBreakTimer);
    adBreakTimer = Velmora::Tween::DelayedCall(std::max(seconds, 0.0f), [] {
        // The handle is cleared before the check, since CheckAdBreak usually comes back here and
        // would otherwise try to kill the call that is still running.
        adBreakTimer.reset();
        CheckAdBreak();
    });
}

// Both None and Done count as not running; every other stage holds the breaks back.
bool LevelController::TutorialRunning() {
    const TutorialStage stage = TutorialProgress::Current();
    return stage != TutorialStage::None && stage != TutorialStage::Done;
}

void LevelController::CheckAdBreak() {
    // Returns without arranging another look, so the cycle ends here until ShowADAfterDelay starts
    // it again.
    if (!Dravix::instance || !levelController) return;
    if (TutorialRunning()) {
        // No break interrupts a lesson; the first one comes a whole first-ad wait after the last lesson.
        if (!adBreaksShown) adWaitStart = platform::Time::time();
        CheckAdBreakIn(AD_BREAK_RECHECK);
        return;
    }
    // The waits are read now, not when they began: the remote configuration may have arrived meanwhile.
    const int wait =
        adBreaksShown ? Dravix::instance->maxWaitToShowAdBreak : Dravix::instance->maxWaitToShowFirstAd;
    Velmora::AdsManager::adTimer = wait;
    // Example: a wait of 60 begun at 100 leaves 30 at time 130, so the next look is in 1 s; at
    // 159.5 it leaves 0.5, and the next look falls exactly on the due time.
    const float remaining = adWaitStart + static_cast<float>(wait) - platform::Time::time();
    if (remaining > 0.0f) {
        // Looked at every second: a lesson may begin (the tutorial's stage is restored after the level
        // starts) and the configured wait may change.
        CheckAdBreakIn(std::min(remaining, AD_BREAK_RECHECK));
        return;
    }
    // The tutorial's interstitial delay holds the breaks back as it does the interstitials.
    if (!Velmora::AdsManager::CheckInterstitialTime()) {
        CheckAdBreakIn(AD_BREAK_RECHECK);
        return;
    }
    // No look is pending while the break runs; OnAdBreakFinished has to be called for the cycle to
    // go on.
    Velmora::AdsManager::StartAdBreak(*levelController, &LevelController::OnAdBreakFinished);
}

// The result is not used: the break counts and the reward is granted however it ended. The next
// wait starts here, at the end of the break, so the time spent in it is not part of that wait.
void LevelController::OnAdBreakFinished(bool /*result*/) {
    if (!levelController) return;
    ++adBreaksShown;
    // Must precede ShowADAfterDelay, which reads the timer for its first look.
    if (Dravix::instance) Velmora::AdsManager::adTimer = Dravix::instance->maxWaitToShowAdBreak;
    GrantAdBreakReward();
    ShowADAfterDelay();
}

void LevelController::GrantAdBreakReward() {
    platform::AudioController::PlaySound("moneyPickUpSound");
    // The whole reward is this single sum of 20; the 5000 below is a number of bursts, not of
    // money.
    CurrenciesController::Add(Currency::Type::Money, AD_BREAK_REWARD, true);
    // Asked as the old 5000 replays; the stream bounds it to a few dozen bursts over the same second.
    MoneyBurst::PlayStream(AD_BREAK_REWARD_BURSTS);
}
