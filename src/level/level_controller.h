#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/tween/tween_case.h"
#include "level/level_data.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/prefab.h"

namespace platform {
class AudioSource;
class GameObject;
class NavMeshSurface;
class Scene;
}  // namespace platform

class Level;
class LevelPlayer;
struct LevelSave;
class PurchaseAreaBehaviour;
class TableBehaviour;

/// The game scene's controller of the playable level. It builds the pools of everything spawned into the
/// level, keeps the profit multiplier in step with its upgrade, reads the level record and opens the
/// level's scene additively; when the level reports itself it restores the zones, creates the player and
/// the character-selection stand, initialises the zones and has the walkable mesh built. It also runs the
/// repeating ad-break timer. Everything it offers is static.
class LevelController : public platform::Component {
public:
    /// Builds level `data` into `scene`: the level's objects with a Level component at their root.
    using LevelSceneBuilder = std::function<void(platform::Scene& scene, const LevelData& data)>;

    /// Money bursts asked for over the player after an ad break (the stream bounds how many play).
    static constexpr int AD_BREAK_REWARD_BURSTS = 5000;
    /// Money granted after every ad break.
    static constexpr int AD_BREAK_REWARD = 20;
    /// Seconds between two looks at whether the next ad break is due.
    static constexpr float AD_BREAK_RECHECK = 1.0f;

    // Settings (set by the scene builder before Initialise).
    LevelsDatabase levelsDatabase;
    AnimalsDatabase animalsDatabase;
    /// The surface whose walkable mesh is built; may be absent.
    platform::NavMeshSurface* navMeshSurface = nullptr;
    platform::Prefab purchaseZoneObject;
    platform::Prefab tablePurchaseZoneObject;
    platform::Prefab dispenserUpgradePurchaseObject;
    platform::Prefab purchaseAreaAdTriggerObject;
    platform::Prefab charSelectionPrefabObject;
    platform::Prefab playerPrefabObject;
    /// One worker template per zone index.
    std::vector<platform::Prefab> workerPrefabObject;
    platform::Prefab unicyclePowerupPrefab;
    platform::Prefab skateboardPowerupPrefab;
    platform::Prefab skipItPrefab;
    platform::AudioSource* gameplaySound = nullptr;

    /// Called once by the game controller in the fixed start-up order.
    void Initialise();
    /// The game reported itself loaded; nothing here depends on the level, which reports later.
    static void OnGameLoaded() {}
    void OnDestroy() override;

    /// Sets what builds a level scene that the scene list does not already hold (the content sets it).
    static void SetLevelSceneBuilder(LevelSceneBuilder builder);
    /// Fills in what the content provides (templates, the level list, links) that the scene builder left
    /// unset; run at the start of Initialise, before the pools are made (the content sets it).
    using LevelContentSetup = std::function<void(LevelController& controller)>;
    static void SetLevelContentSetup(LevelContentSetup setup);
    /// Called by the level scene's Level on its first frame.
    static void OnLevelCreated(Level& level);
    /// Called by a Level that is going away.
    static void OnLevelDestroyed(Level& level);

    // Queries.
    static LevelController* Instance() { return levelController; }
    static Level* CurrentLevel() { return currentLevel; }
    static float ProfitMultiplier() { return profitMultiplier; }
    static LevelSave* LevelSaveData() { return levelSaveData; }
    /// The player character; none until the level has reported itself.
    static LevelPlayer* Player() { return playerBehavior; }
    static platform::GameObject* PlayerObject() { return playerObject; }
    /// The character-selection stand (inactive until shown).
    static platform::GameObject* CharSelectionObject() { return charSelectionBehaviour; }
    static const std::vector<platform::Prefab>& PlayerGraphicsPrefabs() { return playerGraphicsPrefabs; }
    /// Unlocked lobby-machine tables of the level.
    static std::vector<TableBehaviour*> UnlockedLobbyMachines;
    /// Raised once the level's first walkable mesh is built.
    static platform::Event<LevelController, Level&> OnLevelLoaded;

    // Spawners: each takes a copy from its pool; the caller owns it until it deactivates it.
    /// A customer of a random look at the origin, turned 180°, active; none without models.
    static platform::GameObject* SpawnVisitor();
    /// A VIP customer, as SpawnVisitor.
    static platform::GameObject* SpawnVIP();
    static PurchaseAreaBehaviour* CreatePurchaseZone();
    static PurchaseAreaBehaviour* CreateTablePurchaseZone();
    static PurchaseAreaBehaviour* CreateStallUpgradeZone();
    /// A purchase pad's ad trigger, active.
    static platform::GameObject* CreatePurchaseAreaAdTrigger();
    /// A worker of zone `zoneID` placed at `position`; none when the zone has no worker template.
    static platform::GameObject* SpawnNurse(const platform::Vector3& position, int zoneID);
    /// Zone `zoneID` has a worker template to spawn its hired workers from.
    static bool HasNursePool(int zoneID);
    static platform::GameObject* SpawnUnicyclePowerup(const platform::Vector3& position);
    static platform::GameObject* SpawnSkateboardPowerup(const platform::Vector3& position);
    static platform::GameObject* SpawnSkipIt(const platform::Vector3& position);

    /// The level that follows the current one in the level list, or -1 on the last.
    static int NextLevelID();
    /// Moves the game on to level `levelID`: the money on the piles goes to the wallet, the current
    /// level's zones are kept in the "locations" record, the save is written with the new level current
    /// (with its own zones, if it was left before) and the program is asked to start the game again
    /// from it.
    static void MoveToLevel(int levelID);

    /// Recomputes the profit multiplier from the profit upgrade's current stage.
    static void RecalculateProfitUp();
    /// Back to a fresh start of the game (the registered static reset).
    static void ResetStatics();
    /// Grants the ad-break reward: the pick-up sound, the money and a short stream of money bursts.
    static void GrantAdBreakReward();

private:
    struct Pools;

    void LoadLevel(int levelID);
    /// Starts the wait for the next ad break (the first-ad wait before the first one).
    static void ShowADAfterDelay();
    /// Looks again in `seconds` whether the break is due.
    static void CheckAdBreakIn(float seconds);
    /// Starts the break once its wait, as configured now, has passed since it began, the tutorial is over
    /// and the interstitial delay allows it; otherwise looks again later.
    static void CheckAdBreak();
    static bool TutorialRunning();
    static void OnAdBreakFinished(bool result);

    static LevelController* levelController;
    static Level* currentLevel;
    static LevelPlayer* playerBehavior;
    static platform::GameObject* playerObject;
    static platform::GameObject* charSelectionBehaviour;
    static std::vector<platform::Prefab> playerGraphicsPrefabs;
    static float profitMultiplier;
    static LevelSave* levelSaveData;
    static LevelSceneBuilder levelSceneBuilder;
    static LevelContentSetup levelContentSetup;
    static std::unique_ptr<Pools> pools;
    static Velmora::TweenCasePtr adBreakTimer;
    /// Game time the current wait for an ad break began.
    static float adWaitStart;
    static int adBreaksShown;
    static platform::Subscription upgradeListener;
    static platform::Subscription lobbyMachineListener;
};
