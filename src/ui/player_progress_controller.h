#pragma once

#include <string>
#include <vector>

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/prefab.h"
#include "platform/routine.h"
#include "ui/modal_queue.h"
#include "ui/player_progress_settings.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

class TableBehaviour;
class TableZone;
class UIGame;
class Zone;

/// Pictures of the things a new level lets the player buy, shown on the level-up panel.
struct SpritesHolder {
    // What a new level brings, as the shop shows it: the toys' own icons, the office, the rides.
    std::string hrRoom = "icon_staff";
    std::string carRide = "ride_car";
    std::string pikachu = "item_pikachu_yellow";
    std::string rocket = "item_rocket_red";
    std::string heliRide = "ride_helicopter";
    std::string bear = "item_bear_brown";
    std::string rocketRide = "ride_rocket";
    std::string snowMan = "item_snowman_white";
    std::string pookie = "item_pookie_pink";
    std::string rubixCube = "item_cube_red";
    std::string sharkToy = "item_shark_grey";
    std::string rollercoster = "ride_rollercoaster";
    std::string tweety = "item_tweety_yellow";
    std::string merryGoRound = "ride_carousel";
    std::string UFO = "item_ufo_cyan";
    std::string YoshiToy = "item_yousi_green";
    std::string Cubico = "item_cubes_rainbow";
    std::string PlaneToy = "item_plane_red";
};

/// What the level-up panel shows.
struct LevelUpPanel {
    platform::Image* newUnlockImg1 = nullptr;
    platform::Image* newUnlockImg2 = nullptr;
    /// The money reward of the new level.
    platform::Text* rewardTxt = nullptr;
    SpritesHolder spritesHolder;
    /// One picture per level (index = level - 1); only the new level's is shown.
    std::vector<platform::Image*> levelNumber;
    /// Money reward per level (index = level - 1).
    std::vector<int> cashRewardAmount;
};

/// One star of the HUD's task animation: it waits a moment, flies to `endPos` and goes.
class MoveStars : public platform::Component {
public:
    /// Seconds a new star stays where it appeared.
    static constexpr float START_DELAY = 0.2f;
    /// Seconds of its flight.
    static constexpr float FLIGHT_TIME = 0.75f;

    /// Where the star flies to.
    platform::Transform* endPos = nullptr;

    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine Fly();
    Velmora::TweenCasePtr flightCase;
};

/// The player's level on the HUD: a level number and a bar of tasks done out of the level's threshold.
/// Every object the player opens is a task: three stars fly into the bar, the bar fills, and at the
/// threshold the level rises and a small card offers the level's money reward, doubled for a rewarded ad.
/// The level ("cln") and the tasks done since the start of the game ("cnt") live in the preference store,
/// with the level of a reward not yet claimed ("cln_reward"), so quitting with the card up loses nothing.
/// The card sits in the upper half of the screen and never stops the stick; play goes on while it is up.
class PlayerProgressController : public platform::Component {
public:
    /// Preference keys: the level (1 when absent) and the tasks done since the start of the game (0).
    static constexpr const char* LEVEL_KEY = "cln";
    static constexpr const char* TASKS_KEY = "cnt";
    /// Preference key of the level whose reward waits to be claimed (absent when none does).
    static constexpr const char* PENDING_REWARD_KEY = "cln_reward";
    /// Stars per task, and seconds between two of them.
    static constexpr int STARS_PER_TASK = 3;
    static constexpr float STAR_INTERVAL = 0.1f;
    /// Raise of the bar's fill per step, and the wait of one step.
    static constexpr float FILL_STEP = 0.01f;
    static constexpr float FILL_STEP_WAIT = 0.001f;
    /// Bursts of the money effect asked for by a claimed reward.
    static constexpr int REWARD_BURSTS = 5000;
    /// Placement name of the ad that doubles the reward.
    static constexpr const char* DOUBLE_REWARD_PLACEMENT = "2X Reward";

    platform::GameObject* lvlUpgradePanel = nullptr;
    platform::Image* progressFill = nullptr;
    /// Tasks done and the level's threshold, "n/m".
    platform::Text* progressText = nullptr;
    platform::Text* currentLvlText = nullptr;
    platform::Transform* starSpawnPoint = nullptr;
    platform::Transform* starEndPos = nullptr;
    /// Template of one star (carries MoveStars).
    platform::Prefab star;
    LevelUpPanel levelUpPanel;
    /// Cumulative tasks that complete each level (index = level - 1).
    std::vector<float> perLevelTasks;
    /// The level-up panel's buttons: the single reward and the doubled one.
    platform::Button* claimButton = nullptr;
    platform::Button* claim2XButton = nullptr;

    float completedTasks = 0.0f;
    float totalTasks = 0.0f;
    /// Zone of the last counted task.
    Zone* currentZone = nullptr;

    /// Takes the thresholds and rewards of `settings`.
    void Apply(const PlayerProgressSettings& settings);

    /// Start-up: checks the saved values, listens for opened objects and starts the progress refresh.
    void Initialise();
    /// Counts one task for `zone` and plays the stars; the bar and the level follow after them.
    void UpdateTaskCount(Zone* zone);
    /// The panel's claim: hides it and pays `multiple` times the level's reward (once per level-up).
    void ClaimReward(int multiple);
    /// The panel's doubled claim: a rewarded video, else a rewarded interstitial, pays double; an ad that
    /// cannot be shown pays the single reward; one closed before its reward pays nothing and the panel stays.
    void Claim2XReward();

    /// The level-up panel is up with a reward to claim.
    bool RewardPending() const { return rewardPending; }
    /// The level as saved (1 when absent; a bad value reads as the nearest good one).
    static int CurrentLevel();
    /// The tasks done since the start of the game as saved (0 when absent or bad).
    static int CompletedTaskCount();

    /// The live HUD's controller, or none.
    static PlayerProgressController* Hud();
    /// Builds the level badge, bar and stars' points under `safeArea`, and the level-up card on `page`.
    static PlayerProgressController& Build(platform::Transform& page, platform::Transform& safeArea,
                                           UIGame& game);

    void OnDestroy() override;

    /// The level-up card's place among the HUD's panels.
    Modal& LevelUpModal() { return levelUpModal; }

private:
    void OnObjectOpened(TableZone* zone);
    void PopInLevelUpPanel();
    void StartProgressRefresh();
    void CheckLevelUp();
    void ShowLevelUpPanel();
    void SpawnStar();
    int LevelCount() const { return static_cast<int>(perLevelTasks.size()); }
    int RewardOf(int level) const;
    /// Tasks that complete `level` (0 for a level without an entry).
    float ThresholdOf(int level) const;
    /// Writes the level and the counts on the HUD; returns the bar's fill for them.
    float ShowCounts();
    void CheckSavedValues() const;
    platform::Routine StarsRoutine();
    platform::Routine ProgressRefresh();

    bool rewardPending = false;
    Modal levelUpModal{"LevelUp", [this] { PopInLevelUpPanel(); }};
    platform::Subscription tableSubscription;
    platform::Subscription taskSubscription;
    platform::RoutineHandle refreshRoutine;
};
