/*
 * Turns opened objects into a running task count, the count into a player level, and a new level
 * into a money reward offered on a card. An opening reaches UpdateTaskCount, which saves the new
 * count first; the stars, the bar and CheckLevelUp then follow from the saved value. Level and
 * count are read back from the preference store at each use, so routines that overlap still see
 * the latest numbers. ShowLevelUpPanel raises the pending flag with its saved key and ClaimReward
 * clears both, which keeps the reward to one payment. Build makes and links the widgets; Apply has
 * to bring the thresholds before Initialise checks the saved level against them.
 */
#include "ui/player_progress_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "ads/double_reward.h"
#include "ads/dravix.h"
#include "ads/rewarded_video_ad_manager.h"
#include "core/save/save_controller.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_object_guard.h"
#include "core/tween/ui_tweens.h"
#include "economy/currencies_controller.h"
#include "economy/money_burst.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "shop/dispenser_building.h"
#include "shop/shop_links.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "tables/table_behaviour.h"
#include "tables/table_links.h"
#include "tables/table_zone.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using platform::GameObject;
using platform::Prefs;
using platform::Vector3;

namespace {

constexpr const char* LOG_TAG = "[Player Progress]: ";
// Used only in the text of warnings; the store is reached through Prefs, not through this name.
constexpr const char* PREFS_FILE = "prefs.json";
constexpr float PANEL_ANIMATION_TIME = 0.25f;

/// The saved int under `key`, or nothing when the key holds something else (a text, a fraction).
bool SavedInt(const char* key, int& value) {
    // Reads the key twice with different defaults. A stored 7 comes back as 7 both times, while an
    // absent or unreadable key gives INT_MIN and then INT_MAX, and the mismatch reports failure.
    // On failure `value` is left as it was.
    const int a = Prefs::GetInt(key, INT_MIN);
    const int b = Prefs::GetInt(key, INT_MAX);
    if (a != b) return false;
    value = a;
    return true;
}

// Whole numbers print without a fraction: 12.0 gives "12" and 2.5 gives "2.5". The 1e9 bound keeps
// the cast to an integer in range; larger values, infinities and NaN go through "%g", whose six
// significant digits fit the buffer easily.
std::string PlainNumber(float value) {
    if (std::floor(value) == value && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

// ---- stars ---------------------------------------------------------------------------------------

void MoveStars::Start() {
    StartRoutine(Fly());
}

// A star destroyed in mid-flight must stop its tween, which would otherwise go on moving a rect
// that is gone.
void MoveStars::OnDestroy() {
    Velmora::Tween::KillActive(flightCase);
}

platform::Routine MoveStars::Fly() {
    co_await platform::WaitForSeconds{START_DELAY};
    platform::RectTransform* rect = GetComponent<platform::RectTransform>();
    const platform::RectTransform* end =
        endPos ? endPos->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    // Without an end point the star would hang where it appeared, so it is removed instead.
    if (!rect || !end) {
        platform::Engine::Current().Destroy(gameObject());
        co_return;
    }
    // Star and end point have different parents, so their anchored positions cannot be compared
    // directly. The target goes through screen space, and is worked out after the wait so that it
    // matches the layout at take-off.
    const platform::Vector2 target = rect->AnchoredPositionAt(end->GetScreenPosition());
    Velmora::TweenTarget self(*this);
    flightCase = Velmora::DOAnchoredPosition(*rect, target, FLIGHT_TIME);
    flightCase->SetEasing(Velmora::Ease::Type::SineIn);
    flightCase->OnComplete([this, self] {
        if (!self.Exists()) return;
        // Dropped before the destroy, so OnDestroy finds no flight to kill while that flight's own
        // completion callback is still running.
        flightCase.reset();
        platform::Engine::Current().Destroy(gameObject());
    });
}

// ---- the controller ------------------------------------------------------------------------------

PlayerProgressController* PlayerProgressController::Hud() {
    // Gives null while there is no game page, so callers have to test the result.
    UIGame* game = UIController::GamePage();
    return game ? game->playerProgressController : nullptr;
}

// Both lists are indexed by level - 1. The size of the threshold list is also the highest level,
// so it has to be in place before Initialise.
void PlayerProgressController::Apply(const PlayerProgressSettings& settings) {
    perLevelTasks = settings.perLevelTasks;
    levelUpPanel.cashRewardAmount = settings.cashRewardAmount;
}

// Bounds the saved level without writing it back. The upper bound needs the HUD's thresholds, so
// it applies only once they are loaded: with 11 thresholds a saved 15 reads as 11, and a saved 0
// reads as 1 in either case.
int PlayerProgressController::CurrentLevel() {
    int level = 1;
    if (!SavedInt(LEVEL_KEY, level)) level = 1;
    level = std::max(level, 1);
    if (const PlayerProgressController* hud = Hud(); hud && hud->LevelCount() > 0)
        level = std::min(level, hud->LevelCount());
    return level;
}

int PlayerProgressController::CompletedTaskCount() {
    int tasks = 0;
    if (!SavedInt(TASKS_KEY, tasks)) tasks = 0;
    return std::max(tasks, 0);
}

// An absent key is the normal first start, but SavedInt fails on it too; the HasKey tests keep
// that case from being warned about.
void PlayerProgressController::CheckSavedValues() const {
    // A broken value is said once and replaced by the nearest good one, so the next start is quiet.
    if (Prefs::HasKey(LEVEL_KEY)) {
        int level = 0;
        std::string problem;
        int repaired = 1;
        if (!SavedInt(LEVEL_KEY, level)) {
            problem = "holds no whole number";
        } else if (level < 1 || (LevelCount() > 0 && level > LevelCount())) {
            // With 8 thresholds a saved 12 is repaired to 8 and a saved 0 to 1. With no thresholds
            // there is no upper bound, and the max only keeps the message from naming level 0 as
            // the end of the range.
            problem = "is " + std::to_string(level) + ", not a level from 1 to " +
                      std::to_string(std::max(LevelCount(), 1));
            repaired = level < 1 ? 1 : LevelCount();
        }
        if (!problem.empty()) {
            platform::Log::Warning(std::string(LOG_TAG) + PREFS_FILE + ": \"" + LEVEL_KEY + "\" " + problem +
                                   "; the level is " + std::to_string(repaired));
            Prefs::SetInt(LEVEL_KEY, repaired);
        }
    }
    if (Prefs::HasKey(TASKS_KEY)) {
        int tasks = 0;
        std::string problem;
        if (!SavedInt(TASKS_KEY, tasks))
            problem = "holds no whole number";
        else if (tasks < 0)
            problem = "is " + std::to_string(tasks) + ", below 0";
        if (!problem.empty()) {
            platform::Log::Warning(std::string(LOG_TAG) + PREFS_FILE + ": \"" + TASKS_KEY + "\" " + problem +
                                   "; the task count starts from 0");
            Prefs::SetInt(TASKS_KEY, 0);
        }
    }
}

// Can run again: the card and the pending flag are reset here, and the saved pending key below
// decides whether the card returns.
void PlayerProgressController::Initialise() {
    if (lvlUpgradePanel) lvlUpgradePanel->SetActive(false);
    levelUpModal.Close();
    rewardPending = false;
    if (perLevelTasks.empty())
        platform::Log::Warning(std::string(LOG_TAG) + "no level thresholds; the level stays at 1");
    CheckSavedValues();
    // Both subscriptions are made together, so testing one covers both. Subscribing again on a
    // second call would count one opening twice.
    if (!tableSubscription.Active()) {
        // Racks and cash desks count as they open (their opening also covers what the purchase event
        // would count); dispensers come with their racks and are no task of their own.
        tableSubscription = TableLinks::OnTablePurchaseCompleted.Subscribe([this](TableBehaviour& table) {
            if (dynamic_cast<StoreStallBehaviour*>(&table) ||
                dynamic_cast<TakeawayCounterBehaviour*>(&table) || dynamic_cast<DispenserBuilding*>(&table))
                return;
            OnObjectOpened(table.zone);
        });
        taskSubscription =
            ShopLinks::OnTaskCountChanged.Subscribe([this](TableZone* zone) { OnObjectOpened(zone); });
    }
    StartProgressRefresh();
    // A reward left unclaimed when the game was quit is offered again, for the level it was earned at.
    int pendingLevel = 0;
    // Level 1 is where the game starts and has no level-up behind it, so a pending reward must be
    // for level 2 or higher. A key that is unreadable or names another level is deleted.
    if (SavedInt(PENDING_REWARD_KEY, pendingLevel) && pendingLevel == CurrentLevel() && pendingLevel > 1)
        ShowLevelUpPanel();
    else if (Prefs::HasKey(PENDING_REWARD_KEY))
        Prefs::DeleteKey(PENDING_REWARD_KEY);
}

// Both callbacks capture `this`, so they must be released before the controller goes.
void PlayerProgressController::OnDestroy() {
    tableSubscription.Reset();
    taskSubscription.Reset();
}

// An object without a zone still counts as a task; it only leaves the current zone empty.
void PlayerProgressController::OnObjectOpened(TableZone* zone) {
    UpdateTaskCount(zone ? zone->AsZone() : nullptr);
}

void PlayerProgressController::UpdateTaskCount(Zone* zone) {
    // Saved before any animation, so quitting while the stars fly does not lose the task.
    Prefs::SetInt(TASKS_KEY, CompletedTaskCount() + 1);
    currentZone = zone;
    if (gameObject().activeInHierarchy()) {
        StartRoutine(StarsRoutine());
        return;
    }
    // A hidden HUD plays no stars; the count and the level still follow.
    StartProgressRefresh();
    CheckLevelUp();
}

void PlayerProgressController::SpawnStar() {
    // Either piece missing skips the star only; the count is already saved and StarsRoutine goes
    // on to the bar and the level.
    if (!star || !starSpawnPoint) return;
    GameObject& object = platform::Engine::Current().Instantiate(star, &transform());
    auto* rect = object.GetComponent<platform::RectTransform>();
    const auto* spawn = starSpawnPoint->gameObject().GetComponent<platform::RectTransform>();
    if (rect && spawn) rect->anchoredPosition = rect->AnchoredPositionAt(spawn->GetScreenPosition());
    // Setting the end point after the star exists is early enough, because Fly reads it only once
    // its start delay is over.
    if (MoveStars* mover = object.GetComponent<MoveStars>()) mover->endPos = starEndPos;
}

// Stars appear at about 0, 0.1 and 0.2 seconds, with no wait after the last. The bar therefore
// starts to fill about when the first star takes off; the last one lands near 1.15 seconds (0.2 +
// 0.2 delay + 0.75 flight).
platform::Routine PlayerProgressController::StarsRoutine() {
    for (int i = 0; i < STARS_PER_TASK; ++i) {
        SpawnStar();
        if (i + 1 < STARS_PER_TASK) co_await platform::WaitForSeconds{STAR_INTERVAL};
    }
    StartProgressRefresh();
    CheckLevelUp();
}

void PlayerProgressController::StartProgressRefresh() {
    // Only one refresh may run at a time, since two would both raise the same fill and could aim
    // at different targets.
    StopRoutine(refreshRoutine);
    refreshRoutine = {};
    if (gameObject().activeInHierarchy()) {
        refreshRoutine = StartRoutine(ProgressRefresh());
        return;
    }
    // No frames to animate on: the bar shows its end state at once.
    const float target = ShowCounts();
    if (progressFill) progressFill->SetFillAmount(target);
}

// Thresholds are cumulative, so the bar does not restart from zero at a new level: 5 tasks at a
// threshold of 12 show "5/12" and fill about 0.42. At the last level the count can pass the
// threshold; the text then shows it, for example "40/36", while the fill stays at 1. A threshold
// of 0 gives an empty bar and avoids the division.
float PlayerProgressController::ShowCounts() {
    const int level = CurrentLevel();
    completedTasks = static_cast<float>(CompletedTaskCount());
    totalTasks = ThresholdOf(level);
    if (currentLvlText) currentLvlText->text = std::to_string(level);
    if (progressText) progressText->text = PlainNumber(completedTasks) + "/" + PlainNumber(totalTasks);
    return totalTasks > 0.0f ? std::clamp(completedTasks / totalTasks, 0.0f, 1.0f) : 0.0f;
}

platform::Routine PlayerProgressController::ProgressRefresh() {
    const float target = ShowCounts();
    if (!progressFill) co_return;
    // Only a rise is animated. After a level-up the target usually falls, say from 1.0 to 0.42;
    // the loop is then skipped and the bar drops at once.
    while (progressFill->fillAmount() < target) {
        progressFill->SetFillAmount(progressFill->fillAmount() + FILL_STEP);
        co_await platform::WaitForSeconds{FILL_STEP_WAIT};
    }
    // Trims the last step's overshoot: going from 0.40 to 0.425 the steps reach 0.43, and this
    // line sets it back to 0.425.
    progressFill->SetFillAmount(target);
}

float PlayerProgressController::ThresholdOf(int level) const {
    if (level < 1 || level > LevelCount()) return 0.0f;
    return perLevelTasks[static_cast<std::size_t>(level - 1)];
}

// Raises the level by at most one per call, and never past the last threshold's level.
void PlayerProgressController::CheckLevelUp() {
    const int level = CurrentLevel();
    const float done = static_cast<float>(CompletedTaskCount());
    const float threshold = ThresholdOf(level);
    // At or past the threshold: two tasks close together both count before either check runs, and the
    // count would otherwise pass the threshold without ever equalling it there.
    if (LevelCount() > 0 && done >= threshold && level < LevelCount()) {
        // The new level must be saved first: ShowLevelUpPanel and the refresh both read it back
        // through CurrentLevel.
        Prefs::SetInt(LEVEL_KEY, level + 1);
        ShowLevelUpPanel();
        StartProgressRefresh();
        return;
    }
    // Reached only without a level-up. After one, the guidance waits until ClaimReward sends it,
    // so it does not compete with the card.
    if (TutorialController::CurrentTutorialStage() == TutorialStage::Done)
        TutorialController::OnObjectUnlocked(currentZone);
}

// A level beyond the list is worth 0; its card still opens and can be claimed.
int PlayerProgressController::RewardOf(int level) const {
    const std::vector<int>& rewards = levelUpPanel.cashRewardAmount;
    if (level < 1 || level > static_cast<int>(rewards.size())) return 0;
    return rewards[static_cast<std::size_t>(level - 1)];
}

void PlayerProgressController::ShowLevelUpPanel() {
    const int level = CurrentLevel();
    // The flag and the key are set before the card opens, so the reward survives a quit even while
    // the card is still waiting for its turn.
    rewardPending = true;
    Prefs::SetInt(PENDING_REWARD_KEY, level);
    // Hides all the numbers first, since the picture of an earlier level may still be on. A level
    // without a picture shows none.
    for (platform::Image* image : levelUpPanel.levelNumber)
        if (image) image->gameObject().SetActive(false);
    if (level >= 1 && level <= static_cast<int>(levelUpPanel.levelNumber.size()))
        if (platform::Image* image = levelUpPanel.levelNumber[static_cast<std::size_t>(level - 1)])
            image->gameObject().SetActive(true);

    // The pointers below refer to strings held by this controller's own panel data, so nothing is
    // copied until a sprite is set. Levels without a case, such as 7, leave both null.
    const SpritesHolder& s = levelUpPanel.spritesHolder;
    const std::string* first = nullptr;
    const std::string* second = nullptr;
    switch (level) {
        case 2:
            first = &s.hrRoom, second = &s.carRide;
            break;
        case 3:
            first = &s.pikachu, second = &s.rocket;
            break;
        case 4:
            first = &s.heliRide, second = &s.bear;
            break;
        case 5:
            first = &s.rocketRide, second = &s.snowMan;
            break;
        case 6:
            first = &s.pookie, second = &s.rubixCube;
            break;
        case 8:
            first = &s.sharkToy, second = &s.rollercoster;
            break;
        case 9:
            first = &s.tweety, second = &s.merryGoRound;
            break;
        case 10:
            first = &s.UFO, second = &s.YoshiToy;
            break;
        case 11:
            first = &s.Cubico, second = &s.PlaneToy;
            break;
        default:
            break;
    }
    // A level that brings nothing new shows no pictures rather than two empty squares.
    if (levelUpPanel.newUnlockImg1) {
        if (first) levelUpPanel.newUnlockImg1->sprite = *first;
        levelUpPanel.newUnlockImg1->gameObject().SetActive(first != nullptr);
    }
    if (levelUpPanel.newUnlockImg2) {
        if (second) levelUpPanel.newUnlockImg2->sprite = *second;
        levelUpPanel.newUnlockImg2->gameObject().SetActive(second != nullptr);
    }
    if (levelUpPanel.rewardTxt) levelUpPanel.rewardTxt->text = std::to_string(RewardOf(level));
    // A card that already has its turn is popped in again with the new contents; otherwise it asks
    // for its turn, and the modal's callback does the pop-in.
    if (levelUpModal.IsShown())
        PopInLevelUpPanel();
    else
        levelUpModal.Open();
}

void PlayerProgressController::PopInLevelUpPanel() {
    // Claimed while it waited its turn: nothing left to show.
    if (!rewardPending || !lvlUpgradePanel) {
        levelUpModal.Close();
        return;
    }
    lvlUpgradePanel->SetActive(true);
    // Starting from zero also restarts the effect when the card is already up. BackOut swells
    // slightly past full size before it settles at 1.
    lvlUpgradePanel->transform().SetLocalScale(Vector3(0.0f));
    Velmora::DOScale(lvlUpgradePanel->transform(), 1.0f, PANEL_ANIMATION_TIME)
        ->SetEasing(Velmora::Ease::Type::BackOut);
}

void PlayerProgressController::ClaimReward(int multiple) {
    // One level-up pays once, whichever button or late ad result asks again.
    if (!rewardPending) return;
    // Cleared before anything is paid, so a second press or a late ad result stops at the test
    // above.
    rewardPending = false;
    Prefs::DeleteKey(PENDING_REWARD_KEY);
    if (lvlUpgradePanel) lvlUpgradePanel->SetActive(false);
    levelUpModal.Close();
    platform::AudioController::PlaySound("moneyPickUpSound");
    // A multiple below 1 still pays the single reward. With a reward of 250, a multiple of 2 pays
    // 500 and 0 pays 250. The level is read again here, which matches the amount ShowLevelUpPanel
    // last wrote on the card.
    CurrenciesController::Add(Currency::Type::Money, std::max(multiple, 1) * RewardOf(CurrentLevel()));
    MoneyBurst::PlayStream(REWARD_BURSTS);
    Velmora::SaveController::MarkAsSaveIsRequired();
    // The guidance to the next table belongs to the game after the tutorial: a level reached during the
    // tutorial would otherwise replace the tutorial's instruction and arrow with it.
    if (TutorialController::CurrentTutorialStage() == TutorialStage::Done)
        TutorialController::OnObjectUnlocked(currentZone);
}

void PlayerProgressController::Claim2XReward() {
    platform::AudioController::PlaySound("buttonSound");
    if (!rewardPending) return;
    // The ad's answer can arrive after the HUD has been torn down, so the callback tests the guard
    // before it touches `this`. The reward stays pending meanwhile, and a plain claim made first
    // wins.
    Velmora::TweenTarget self(*this);
    ShowDoubleReward(DOUBLE_REWARD_PLACEMENT, [this, self](int multiple) {
        if (self.Exists()) ClaimReward(multiple);
    });
}

// ---- the HUD's pieces ----------------------------------------------------------------------------

namespace {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::UIFactory;
using platform::Vector2;

// The badge and bar stand top centre, between the currency bar (top left) and the skins button (top
// right), above the tutorial's instruction panel.
constexpr Vector2 BAR_POSITION{100.0f, -40.0f};
constexpr Vector2 BAR_SIZE{320.0f, 110.0f};
// The level-up card stands in the upper half, clear of the stick's resting place low in the middle.
constexpr Vector2 CARD_POSITION{0.0f, 300.0f};
constexpr Vector2 CARD_SIZE{700.0f, 500.0f};
// Level numbers the card has a picture for (the levels the shipped previews cover).
constexpr int LEVEL_PICTURES = 11;

// Describes a star without its end point, which differs from the rest in being known only to the
// controller; SpawnStar fills it in.
platform::Prefab StarTemplate() {
    return platform::Prefab("Star", [](GameObject& root) {
        RectTransform& rect = root.AddComponent<RectTransform>();
        rect.sizeDelta = {80.0f, 80.0f};
        Image& image = root.AddComponent<Image>();
        image.sprite = "icon_star";
        // Stars cross the whole page, so they must not catch touches meant for the controls
        // beneath.
        image.raycastTarget = false;
        root.AddComponent<MoveStars>();
    });
}

// An empty `icon` selects the plain text button. Centres at -160 and 160 with a width of 280 leave
// 40 between the two buttons and 50 to each side of the 700-wide card.
Button& CardButton(platform::Transform& card, const std::string& name, const std::string& sprite,
                   const std::string& icon, const std::string& label, float x) {
    Button& button = icon.empty() ? UIFactory::CreateButton(name, card, sprite, label)
                                  : UIFactory::CreateIconButton(name, card, sprite, icon, label, 52);
    auto* rect = button.GetComponent<RectTransform>();
    rect->anchoredPosition = {x, -170.0f};
    rect->sizeDelta = {280.0f, 110.0f};
    return button;
}

}  // namespace

// Only makes the objects and links them to the controller's fields. Thresholds, rewards and
// subscriptions are still absent when it returns; Apply and Initialise bring them.
PlayerProgressController& PlayerProgressController::Build(platform::Transform& page,
                                                          platform::Transform& safeArea, UIGame& game) {
    // The controller's own object is the stars' layer over the whole page: stars are made under it.
    RectTransform& root = UIFactory::CreateStretched("PlayerProgress", page);
    PlayerProgressController& progress = root.gameObject().AddComponent<PlayerProgressController>();
    // Hud() finds the controller through this field, and CurrentLevel needs it for its upper
    // bound.
    game.playerProgressController = &progress;
    progress.star = StarTemplate();

    Image& bar =
        UIFactory::CreateImage("ProgressBar", safeArea, "bar_progress_back", Color(0.0f, 0.0f, 0.0f, 0.45f));
    RectTransform& barRect = *bar.rectTransform();
    // Anchor and pivot share the top centre, so the position's -40 is the gap between the safe
    // area's top edge and the bar's top edge.
    barRect.SetAnchors({0.5f, 1.0f});
    barRect.pivot = {0.5f, 1.0f};
    barRect.anchoredPosition = BAR_POSITION;
    barRect.sizeDelta = BAR_SIZE;
    bar.raycastTarget = false;

    Image& fill =
        UIFactory::CreateImage("Fill", bar.transform(), "bar_progress_fill", Color::FromHex(0xF5C542));
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.rectTransform()->Stretch();
    // On a stretched rect a negative size is an inset: the 320 by 110 bar leaves a 250 by 70 fill.
    // The shift of 25 makes the margins 60 on the left and 10 on the right, and 60 is the half of
    // the 120-wide badge that lies over the bar.
    fill.rectTransform()->sizeDelta = {-70.0f, -40.0f};
    fill.rectTransform()->anchoredPosition = {25.0f, 0.0f};
    fill.raycastTarget = false;
    // Starts empty, so the first refresh runs the bar up to the saved progress.
    fill.SetFillAmount(0.0f);
    progress.progressFill = &fill;

    // On the fill's own stretch of the bar, clear of the badge at its left end.
    Text& tasks = UIFactory::CreateText("ProgressText", bar.transform(), "0/0", 44);
    tasks.rectTransform()->Stretch();
    tasks.rectTransform()->sizeDelta = {-70.0f, -40.0f};
    tasks.rectTransform()->anchoredPosition = {25.0f, 0.0f};
    tasks.fontStyle = Text::FontStyle::Bold;
    progress.progressText = &tasks;

    // The badge at the bar's left end; the stars fly into it.
    Image& badge = UIFactory::CreateImage("LevelBadge", bar.transform(), "icon_level_star");
    badge.rectTransform()->SetAnchors({0.0f, 0.5f});
    badge.rectTransform()->sizeDelta = {120.0f, 120.0f};
    badge.raycastTarget = false;
    Text& level = UIFactory::CreateText("CurrentLevel", badge.transform(), "1", 52);
    level.rectTransform()->Stretch();
    level.fontStyle = Text::FontStyle::Bold;
    progress.currentLvlText = &level;
    progress.starEndPos = &badge.transform();

    // Stars rise from the middle of the screen, where the player stands.
    RectTransform& spawn = UIFactory::CreateRect("StarSpawnPoint", safeArea);
    spawn.sizeDelta = {10.0f, 10.0f};
    spawn.anchoredPosition = {0.0f, 100.0f};
    progress.starSpawnPoint = &spawn.transform();

    // The level-up card.
    Image& card = UIFactory::CreateImage("LevelUpPanel", root.transform(), "panel_popup_white");
    card.rectTransform()->anchoredPosition = CARD_POSITION;
    card.rectTransform()->sizeDelta = CARD_SIZE;
    Text& title = UIFactory::CreateText("Title", card.transform(), "Level Up!", 60);
    title.rectTransform()->anchoredPosition = {-60.0f, 190.0f};
    // The title spans -270 to 150 across the card and the level number starts at 165, so a wider
    // title would run into the number.
    title.rectTransform()->sizeDelta = {420.0f, 90.0f};
    title.fontStyle = Text::FontStyle::Bold;
    title.color = Color::FromHex(0x5A3A1A);
    for (int i = 0; i < LEVEL_PICTURES; ++i) {
        Image& number = UIFactory::CreateImage("Level" + std::to_string(i + 1), card.transform(),
                                               "level_number_" + std::to_string(i + 1));
        number.rectTransform()->anchoredPosition = {220.0f, 190.0f};
        number.rectTransform()->sizeDelta = {110.0f, 110.0f};
        number.raycastTarget = false;
        Text& digits = UIFactory::CreateText("Number", number.transform(), std::to_string(i + 1), 54);
        digits.rectTransform()->Stretch();
        digits.fontStyle = Text::FontStyle::Bold;
        number.gameObject().SetActive(false);
        // Pushed in level order, because ShowLevelUpPanel looks the picture up at level - 1.
        progress.levelUpPanel.levelNumber.push_back(&number);
    }
    // From the top: the title and the level, the two new things, the reward, the two buttons; no row
    // reaches into the next.
    for (int i = 0; i < 2; ++i) {
        Image& unlock = UIFactory::CreateImage(i == 0 ? "NewUnlock1" : "NewUnlock2", card.transform(), "");
        // Vertically the number ends at 135, the pictures run from 135 down to -5, the reward from
        // -12 to -92, and the buttons start at -115. Changing one height or position means
        // checking its neighbours.
        unlock.rectTransform()->anchoredPosition = {i == 0 ? -130.0f : 130.0f, 65.0f};
        unlock.rectTransform()->sizeDelta = {140.0f, 140.0f};
        unlock.preserveAspect = true;
        unlock.raycastTarget = false;
        (i == 0 ? progress.levelUpPanel.newUnlockImg1 : progress.levelUpPanel.newUnlockImg2) = &unlock;
    }
    Image& cash = UIFactory::CreateImage("CashIcon", card.transform(), "icon_cash");
    cash.rectTransform()->anchoredPosition = {-90.0f, -52.0f};
    cash.rectTransform()->sizeDelta = {80.0f, 80.0f};
    cash.raycastTarget = false;
    Text& reward = UIFactory::CreateText("Reward", card.transform(), "0", 58);
    reward.rectTransform()->anchoredPosition = {85.0f, -52.0f};
    reward.rectTransform()->sizeDelta = {240.0f, 80.0f};
    reward.fontStyle = Text::FontStyle::Bold;
    reward.color = Color::FromHex(0x2E8B3A);
    progress.levelUpPanel.rewardTxt = &reward;
    progress.claimButton = &CardButton(card.transform(), "ClaimButton", "button_green", "", "Claim", -160.0f);
    // The handler keeps a plain reference to the controller; the button sits under the
    // controller's own object, so the two belong to the same branch of the page.
    progress.claimButton->onClick.Add([&progress] { progress.ClaimReward(1); });
    progress.claim2XButton =
        &CardButton(card.transform(), "Claim2XButton", "button_orange", "icon_video_white", "2X", 160.0f);
    progress.claim2XButton->onClick.Add([&progress] { progress.Claim2XReward(); });
    progress.lvlUpgradePanel = &card.gameObject();
    // Hidden until PopInLevelUpPanel turns it on.
    card.gameObject().SetActive(false);
    return progress;
}
