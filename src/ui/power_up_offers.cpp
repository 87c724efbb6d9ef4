/*
 * Places power-up areas where the player can see them and runs the cards through which they are
 * claimed. Timed routines ask GetOpenZoneSpawnArea for a point and SpawnPowerupArea fills it. A
 * claim ends in GrantBoard or BriefcaseReward, and PowerUpSpawn later brings back an area of that
 * kind. ShowPanel hands a card to its Modal, which calls PopIn when its turn comes; HidePanel
 * gives the turn back once the shrink ends. The SpawnDelay routines share isSearching, so one at a
 * time looks for a point. Build makes the cards and must run before Initialise starts the first
 * search.
 */
#include "ui/power_up_offers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ads/ads_manager.h"
#include "core/save/save_controller.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_object_guard.h"
#include "core/tween/ui_tweens.h"
#include "economy/currencies_controller.h"
#include "economy/money_burst.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services/outside_services.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/camera_controller.h"
#include "player/player_behavior.h"
#include "player/skip_it_area_behaviour.h"
#include "player/speed_powerup_area_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using platform::GameObject;
using platform::Vector3;

namespace {

// Decides both how a claim is paid and which button RefreshButtons shows, so the two follow the
// same test.
bool HasSkipIt() {
    return CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
}

// With no outside services running the event is dropped, and the claim that sent it goes on as
// usual.
void LogAnalytics(const std::string& name) {
    if (platform::OutsideServices* services = platform::OutsideServices::Current())
        services->GetAnalytics().LogEvent(name);
}

// Viewport x and y run from 0 to 1 across the screen, edges included. The z test is needed because
// a point behind the camera can still project into that range: (0.5, 0.5, -3) is refused although
// its x and y are in the middle.
bool InView(const platform::Camera& camera, const Vector3& position) {
    const Vector3 viewport = camera.WorldToViewportPoint(position);
    return viewport.z > 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f &&
           viewport.y <= 1.0f;
}

}  // namespace

// Gives null while there is no HUD page, so callers must test the result.
PowerUpOffers* PowerUpOffers::Hud() {
    UIGame* game = UIController::GamePage();
    return game ? game->powerUpOffers : nullptr;
}

void PowerUpOffers::Initialise() {
    powerUpActive = false;
    lastPowerupTime = START_COUNTDOWN;
    lastBriefcaseTime = START_COUNTDOWN;
    // Switched off directly, since HidePanel would play the shrink on a card that is up.
    if (speedPowerupPopup) speedPowerupPopup->SetActive(false);
    if (BriefcasePanel) BriefcasePanel->SetActive(false);
    if (ticketPanel) ticketPanel->SetActive(false);
    if (speedPowerupStatus) speedPowerupStatus->SetActive(false);
    if (gameObject().activeInHierarchy()) StartRoutine(FirstSearch());
}

// Resets the search state so that a later SearchPowerUpFunc can begin afresh. A SpawnDelay that
// ended before its own reset would leave isSearching set, and later respawns would wait on it
// without end.
void PowerUpOffers::OnDisable() {
    isSearching = false;
    searchStarted = false;
    spawnPowerupCoroutine = {};
    speedTimerCoroutine = {};
}

void PowerUpOffers::OnDestroy() {
    // A card's shrink ends by closing its modal, which dies with this component.
    for (auto& [object, tween] : panelCases) Velmora::Tween::KillActive(tween);
    panelCases.clear();
}

platform::Routine PowerUpOffers::FirstSearch() {
    co_await platform::WaitForSeconds{settings.firstSearchDelay};
    // Tested after the wait, because another caller may have started the search meanwhile. With
    // the tutorial unfinished nothing starts here, and the search needs a later call to
    // SearchPowerUpFunc.
    if (!searchStarted && TutorialController::CurrentTutorialStage() == TutorialStage::Done)
        SearchPowerUpFunc();
}

// ---- placement -------------------------------------------------------------------------------------

void PowerUpOffers::SearchPowerUpFunc() {
    // searchStarted stays set after the search has placed its areas, so further calls do nothing
    // until OnDisable clears it. Later areas come from PowerUpSpawn instead.
    if (searchStarted || !gameObject().activeInHierarchy()) return;
    searchStarted = true;
    spawnPowerupCoroutine = StartRoutine(SearchRoutine());
}

platform::Routine PowerUpOffers::SearchRoutine() {
    platform::Transform* point = GetOpenZoneSpawnArea();
    // A null point means "not now": no level or camera, a closed zone, or no point on screen. The
    // question is asked again about once a second, and the areas are placed without another wait,
    // while the found point is still in view.
    while (!point) {
        co_await platform::WaitForSeconds{1.0f};
        co_await platform::NextFrame{};
        point = GetOpenZoneSpawnArea();
    }
    SpawnPowerupArea(0, *point);
    SpawnPowerupArea(1, *point);
}

void PowerUpOffers::SpawnPowerUpManually() {
    if (platform::Transform* point = GetOpenZoneSpawnArea()) {
        SpawnPowerupArea(0, *point);
        SpawnPowerupArea(1, *point);
    }
}

// Picks the nearest point among those on screen. With points at distances 8 (seen), 5 (off screen)
// and 12 (seen), the one at 8 is returned. Null is a normal result that callers must handle.
platform::Transform* PowerUpOffers::GetOpenZoneSpawnArea() const {
    const Level* level = LevelController::CurrentLevel();
    const platform::Camera* camera = platform::Camera::main();
    if (!level || !camera) return nullptr;
    const int zoneID = PlayerBehavior::currentZoneID;
    // The zone id is kept by the player, apart from this level's list, so it is checked against
    // the list before it is used as an index.
    if (zoneID < 0 || zoneID >= static_cast<int>(level->Zones().size())) return nullptr;
    const Zone* zone = level->Zones()[static_cast<std::size_t>(zoneID)];
    if (!zone || !(zone->IsOpened() || zone->IsPermanentOpened())) return nullptr;
    const Vector3 player = PlayerBehavior::Position();
    platform::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (platform::Transform* point : zone->PowerUpSpawnPoints()) {
        if (!point || !InView(*camera, point->position())) continue;
        const float distance = platform::Distance(point->position(), player);
        // The strict comparison keeps the earlier point in the zone's list when two are equally
        // far.
        if (distance < best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

SpeedPowerupAreaBehaviour* PowerUpOffers::ActiveArea(int kind) const {
    // An area already used does not count even while its object is still active, so it does not
    // block the next one of its kind.
    for (SpeedPowerupAreaBehaviour* area : placedAreas)
        if (area && area->gameObject().activeInHierarchy() && !area->Used() && area->Kind() == kind)
            return area;
    return nullptr;
}

void PowerUpOffers::SpawnPowerupArea(int kind, platform::Transform& spawnPoint) {
    // One of each kind at a time: a second search (the tutorial's and the HUD's) adds nothing.
    if (ActiveArea(kind)) return;
    // The two kinds take different children of a point so that a board and a briefcase placed
    // together do not overlap. A point with too few children serves as the place itself: with one
    // child, kind 1 tests 1 > 1, fails, and uses the point's own position.
    const int child = kind == 0 ? 0 : 1;
    const Vector3 at =
        spawnPoint.childCount() > child ? spawnPoint.GetChild(child)->position() : spawnPoint.position();
    GameObject* object =
        kind == 0 ? LevelController::SpawnUnicyclePowerup(at) : LevelController::SpawnSkateboardPowerup(at);
    SpeedPowerupAreaBehaviour* area = object ? object->GetComponent<SpeedPowerupAreaBehaviour>() : nullptr;
    if (!area) {
        if (object) platform::Log::Warning("[Power-ups]: " + object->name() + " has no power-up area");
        return;
    }
    area->unseenTime = settings.unseenSeconds;
    area->movedRespawnTime = settings.movedRespawnSeconds;
    if (kind == 0) {
        // Kind 0 stands for both boards, and the draw settles which one this is. The name and
        // index are set before Enable, so they are already in place when the area starts; the name
        // also opens the analytics event in GrantBoard.
        if (platform::Random::Range(0, 2) == 1) {
            area->PWname = "Skateboard";
            area->powerUpIndex = 1;
        } else {
            area->PWname = "Unicycle";
            area->powerUpIndex = 0;
        }
        area->Enable();
    } else {
        area->PWname = "Briefcase";
        area->Enable();
    }
    area->EnableWithAnimation();
    bool known = false;
    // The same area object can be handed out again for a later spawn, so it is added to the list
    // only when it is not there yet.
    for (SpeedPowerupAreaBehaviour* placed : placedAreas) known = known || placed == area;
    if (!known) placedAreas.push_back(area);
}

void PowerUpOffers::PowerUpSpawn(int powerUp, int timer) {
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(SpawnDelay(powerUp, timer));
}

platform::Routine PowerUpOffers::SpawnDelay(int powerUp, int timer) {
    // A reference to the member, not a copy, so LastPowerupTime and LastBriefcaseTime show the
    // wait as it runs down. A timer of 0 skips the wait and goes straight to the search.
    double& countdown = powerUp == 0 ? lastPowerupTime : lastBriefcaseTime;
    countdown = timer;
    while (countdown > 0.0) {
        co_await platform::WaitForSeconds{1.0f};
        countdown -= 1.0;
    }
    for (;;) {
        if (isSearching) {
            // Another kind is looking for a point: wait for it, then look again.
            while (isSearching) co_await platform::NextFrame{};
            continue;
        }
        // Held across the waits below, so that the other kind's SpawnDelay stays in its loop. No
        // co_await stands between the test above and this line, so two routines cannot both get
        // past it. It must be released on finding a point, or the other kind would never return.
        isSearching = true;
        platform::Transform* point = GetOpenZoneSpawnArea();
        while (!point) {
            co_await platform::WaitForSeconds{1.0f};
            co_await platform::NextFrame{};
            point = GetOpenZoneSpawnArea();
        }
        isSearching = false;
        SpawnPowerupArea(powerUp, *point);
        break;
    }
}

// Areas are held as plain pointers in placedAreas, speedAreaBehaviour and briefcasePowerUp, and
// ActiveArea and the claim methods follow them. An area must therefore be dropped from all three
// before it is destroyed.
void PowerUpOffers::Forget(const SpeedPowerupAreaBehaviour* area) {
    for (SpeedPowerupAreaBehaviour*& placed : placedAreas)
        if (placed == area) placed = nullptr;
    std::erase(placedAreas, nullptr);
    if (speedAreaBehaviour == area) speedAreaBehaviour = nullptr;
    if (briefcasePowerUp == area) briefcasePowerUp = nullptr;
}

// ---- the board -------------------------------------------------------------------------------------

void PowerUpOffers::ClearSpeedButtons() {
    if (speedPowerupWatchAdBtn) speedPowerupWatchAdBtn->onClick.Clear();
    if (speedPowerupSkipItBtn) speedPowerupSkipItBtn->onClick.Clear();
}

// Adds to whatever is bound already, so call ClearSpeedButtons first when the offer changes, or
// one press would also run the older call. Both buttons get the same call: SpeedRewardedAd chooses
// the payment by the balance, not by the button pressed.
void PowerUpOffers::BindSpeedButtons(const std::function<void()>& onClick) {
    if (speedPowerupWatchAdBtn) speedPowerupWatchAdBtn->onClick.Add(onClick);
    if (speedPowerupSkipItBtn) speedPowerupSkipItBtn->onClick.Add(onClick);
}

void PowerUpOffers::ShowPowerUpIcon(const std::string& sprite) {
    if (!speedPowerupIcon) return;
    speedPowerupIcon->sprite = sprite;
    speedPowerupIcon->transform().SetLocalScale(Vector3(1.0f));
}

void PowerUpOffers::SpeedPowerupPopup(SpeedPowerupAreaBehaviour& area) {
    speedAreaBehaviour = &area;
    ShowPanel(speedPowerupPopup);
}

void PowerUpOffers::HideSpeedPopup(const SpeedPowerupAreaBehaviour* area) {
    // An area the player left must not close the offer of one entered since. If B was stepped on
    // before A reports the player gone, speedAreaBehaviour is B and the call for A does nothing.
    if (area && area != speedAreaBehaviour) return;
    HidePanel(speedPowerupPopup);
}

void PowerUpOffers::SpeedRewardedAd(int index) {
    platform::AudioController::PlaySound("buttonSound");
    // The offer answers for the area the player stands on; a claimed one offers nothing more.
    if (!speedAreaBehaviour || speedAreaBehaviour->Used()) return;
    // Copied now because the event name is needed after the video, when the area may no longer
    // exist.
    const std::string areaName = speedAreaBehaviour->PWname;
    if (HasSkipIt()) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        GrantBoard(speedAreaBehaviour, index, areaName, "_PowerUp_Claimed_Skipit");
        return;
    }
    // The answer comes later, when the HUD or the area may be destroyed. These two guards are
    // captured with the raw pointers and are asked before either is used.
    Velmora::TweenTarget self(*this);
    SpeedPowerupAreaBehaviour* area = speedAreaBehaviour;
    Velmora::TweenTarget areaAlive(*area);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self, index, areaName, area, areaAlive](bool hasReward) {
            if (!hasReward || !self.Exists()) return;
            // The video was watched for this area: it goes whatever the player did meanwhile.
            GrantBoard(areaAlive.Exists() && !area->Used() ? area : nullptr, index, areaName,
                       "_PowerUp_Claimed_Rewarded");
        },
        true);
}

// Both ways of paying end here. A null area is allowed: the ride is still granted, and only the
// step that takes the area off the floor is left out.
void PowerUpOffers::GrantBoard(SpeedPowerupAreaBehaviour* area, int index, const std::string& areaName,
                               const char* how) {
    powerUpActive = true;
    if (area) area->DisableWithAnimation();
    // Shows the one icon whose place in the list equals the board's index, so the list must stay
    // in index order.
    for (std::size_t i = 0; i < speedPUTimerIcon.size(); ++i)
        if (speedPUTimerIcon[i]) speedPUTimerIcon[i]->SetActive(static_cast<int>(i) == index);
    if (PlayerBehavior* player = PlayerBehavior::GetBehavior()) player->SpeedRewardedAdSuccess(index);
    // A new board restarts the ride's clock.
    StopRoutine(speedTimerCoroutine);
    if (gameObject().activeInHierarchy())
        speedTimerCoroutine = StartRoutine(SpeedTimer(settings.boardSeconds));
    LogAnalytics(areaName + how);
}

// Minutes and seconds, two digits each: 75 gives "01:15". Negative input, which a late frame at
// the end of a ride can produce, reads "00:00".
std::string PowerUpOffers::TimerText(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

platform::Routine PowerUpOffers::SpeedTimer(int seconds) {
    HidePanel(speedPowerupPopup);
    // The ring tween of an earlier ride would go on writing the fill amount against the new one,
    // so it is stopped before the ring is set full.
    Velmora::Tween::KillActive(circleCase);
    if (speedPowerupCircle) {
        speedPowerupCircle->SetFillAmount(1.0f);
        circleCase = Velmora::DOFillAmount(*speedPowerupCircle, 0.0f, static_cast<float>(seconds));
    }
    // Counted against the end time, so the ride lasts its seconds however the frames fall.
    const float endTime = platform::Time::time() + static_cast<float>(seconds);
    int remaining = seconds;
    if (speedPowerupTimer) speedPowerupTimer->text = TimerText(remaining);
    if (speedPowerupStatus) speedPowerupStatus->SetActive(true);
    while (platform::Time::time() < endTime) {
        // The last wait is cut to what is left, so the loop does not run a whole second past the
        // end.
        co_await platform::WaitForSeconds{std::min(1.0f, endTime - platform::Time::time())};
        // Rounded up, so the display falls by one as each second passes. The 0.01 absorbs timing
        // noise: with 59.000004 left, a plain ceil would still say 60, while 58.990004 gives 59.
        remaining = static_cast<int>(std::ceil(endTime - platform::Time::time() - 0.01f));
        if (speedPowerupTimer) speedPowerupTimer->text = TimerText(remaining);
    }
    if (speedPowerupTimer) speedPowerupTimer->text = TimerText(0);
    co_await platform::WaitForSeconds{0.2f};
    if (speedPowerupStatus) speedPowerupStatus->SetActive(false);
    if (PlayerBehavior* player = PlayerBehavior::GetBehavior()) player->SpeedPowerupEnded();
    powerUpActive = false;
    // The routine is ending by itself, so its handle is dropped and a later GrantBoard has no
    // finished ride to stop.
    speedTimerCoroutine = {};
    lastPowerupTime = START_COUNTDOWN;
    PowerUpSpawn(0, settings.respawnSeconds);
}

// ---- the briefcase ---------------------------------------------------------------------------------

void PowerUpOffers::ShowBriefcasePanel(SpeedPowerupAreaBehaviour& area) {
    briefcasePowerUp = &area;
    ShowPanel(BriefcasePanel);
}

void PowerUpOffers::HideBriefcasePanel(const SpeedPowerupAreaBehaviour* area) {
    // The same rule as in HideSpeedPopup. briefcasePowerUp is kept when the card hides, so a video
    // still playing for this briefcase can match it on return.
    if (area && area != briefcasePowerUp) return;
    HidePanel(BriefcasePanel);
}

// Pays and plays the effects only. Taking the area away, asking for the save and starting the
// respawn are left to the caller.
void PowerUpOffers::BriefcaseReward() {
    platform::AudioController::PlaySound("moneyPickUpSound");
    CurrenciesController::Add(Currency::Type::Money, settings.briefcaseMoney);
    MoneyBurst::PlayStream(5000);
    lastBriefcaseTime = START_COUNTDOWN;
}

void PowerUpOffers::BriefcaseClaimBtn() {
    SpeedPowerupAreaBehaviour* area = briefcasePowerUp;
    if (!area || area->Used()) return;
    if (HasSkipIt()) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        area->DisableWithAnimation();
        BriefcaseReward();
        Velmora::SaveController::MarkAsSaveIsRequired();
        HidePanel(BriefcasePanel);
        // BriefcaseReward has just put START_COUNTDOWN here, so the real wait must be written
        // after it.
        lastBriefcaseTime = settings.respawnSeconds;
        PowerUpSpawn(1, settings.respawnSeconds);
        LogAnalytics("Briefcase_Claimed_SkipIt");
        return;
    }
    Velmora::TweenTarget self(*this);
    Velmora::TweenTarget areaAlive(*area);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self, area, areaAlive](bool hasReward) {
            // The guards come first: area may be followed only once areaAlive says it still
            // exists.
            if (!hasReward || !self.Exists() || !areaAlive.Exists()) return;
            // Paid once per briefcase, however many videos were asked for it.
            if (area != briefcasePowerUp || area->Used()) return;
            area->DisableWithAnimation();
            HidePanel(BriefcasePanel);
            LogAnalytics("Briefcase_Claimed_Rewarded");
            // The payout runs a frame after the video's answer, and the HUD may go in between, so
            // its life is tested again.
            Velmora::Tween::NextFrame([this, self] {
                if (!self.Exists()) return;
                BriefcaseReward();
                lastBriefcaseTime = settings.respawnSeconds;
                PowerUpSpawn(1, settings.respawnSeconds);
                Velmora::SaveController::MarkAsSaveIsRequired();
            });
        },
        true);
}

// ---- the skip-it gift ------------------------------------------------------------------------------

void PowerUpOffers::SpawnSkipItArea() {
    if (gameObject().activeInHierarchy()) StartRoutine(SkipItAreaRoutine());
}

platform::Routine PowerUpOffers::SkipItAreaRoutine() {
    // The picked test comes after this wait, so a ticket claimed during it is noticed too.
    co_await platform::WaitForSeconds{settings.skipItAreaDelay};
    // The ticket is given once per installation: a second one would lie there for nothing.
    if (SkipItAreaBehaviour::IsPicked()) co_return;
    const Level* level = LevelController::CurrentLevel();
    if (!level || level->Zones().empty() || !level->Zones().front()) co_return;
    const auto& points = level->Zones().front()->PowerUpSpawnPoints();
    // The ticket stands by the second point, so a list with one entry, or with an empty second
    // one, gives no ticket.
    if (points.size() < 2 || !points[1]) {
        platform::Log::Warning(
            "[Power-ups]: the first zone has no second power-up point for the skip-it ticket");
        co_return;
    }
    // World offset from the point: (10, 0, 4) puts the ticket at (7, 0, 10).
    const Vector3 at = points[1]->position() + Vector3(-3.0f, 0.0f, 6.0f);
    GameObject* object = LevelController::SpawnSkipIt(at);
    SkipItAreaBehaviour* area = object ? object->GetComponent<SkipItAreaBehaviour>() : nullptr;
    if (!area) co_return;
    area->EnableWithAnimation();
    if (CameraController::Instance())
        TutorialController::FocusOnObject(CameraController::GetCamera(::CameraType::Tutorial).VirtualCamera(),
                                          &area->transform(), 3.0f);
}

void PowerUpOffers::ShowTicketPanel() {
    ShowPanel(ticketPanel);
}

void PowerUpOffers::IncreaseSkipIt() {
    platform::AudioController::PlaySound("buttonSound");
    // One ticket per installation, however often the claim is pressed.
    if (!SkipItAreaBehaviour::IsPicked()) {
        CurrenciesController::Add(Currency::Type::SkipIt, 1);
        UIGame::SetSkipItPicked();
        Velmora::SaveController::MarkAsSaveIsRequired();
    }
    // Outside the test, so a press after the ticket was already given still closes the card.
    HidePanel(ticketPanel);
}

// ---- cards -----------------------------------------------------------------------------------------

Modal* PowerUpOffers::ModalOf(GameObject* panel) {
    // Card fields are null until Build sets them, and without the panel test a null panel would
    // match one of those. A panel with no modal gives null, and ShowPanel then pops it in without
    // queuing.
    if (panel && panel == speedPowerupPopup) return &speedModal;
    if (panel && panel == BriefcasePanel) return &briefcaseModal;
    if (panel && panel == ticketPanel) return &ticketModal;
    return nullptr;
}

// PopIn calls this each time a card appears, so a balance that changed while the card waited its
// turn is taken into account.
void PowerUpOffers::RefreshButtons(GameObject* panel) {
    const bool skipIt = HasSkipIt();
    if (panel == speedPowerupPopup) {
        // The two buttons lie on the same spot of the card, so exactly one of them may be active.
        if (speedPowerupWatchAdBtn) speedPowerupWatchAdBtn->gameObject().SetActive(!skipIt);
        if (speedPowerupSkipItBtn) speedPowerupSkipItBtn->gameObject().SetActive(skipIt);
    } else if (panel == BriefcasePanel && case_Claim) {
        // The briefcase has a single button that keeps its click handler and changes only its
        // look. Missing images or a missing icon are passed over.
        if (auto* image = case_Claim->GetComponent<platform::Image>())
            image->sprite = skipIt ? case_skipItSprite : case_videoSprite;
        if (platform::Transform* icon = case_Claim->transform().Find("Icon"))
            if (auto* image = icon->gameObject().GetComponent<platform::Image>())
                image->sprite = skipIt ? case_skipItIcon : case_videoIcon;
    }
}

// Open does not show the card itself. The modal calls PopIn through the callback it was built
// with, at once or when the cards ahead have closed.
void PowerUpOffers::ShowPanel(GameObject* panel) {
    if (!panel) return;
    Modal* modal = ModalOf(panel);
    // Up already (perhaps shrinking away): it comes back at once.
    if (!modal || modal->IsShown())
        PopIn(panel);
    else
        modal->Open();
}

void PowerUpOffers::PopIn(GameObject* panel) {
    if (!panel) return;
    // A shrink still running from HidePanel must be stopped here, or its end would switch off the
    // card that has just come back and close its modal.
    for (auto& [object, tween] : panelCases)
        if (object == panel) Velmora::Tween::KillActive(tween);
    std::erase_if(panelCases, [panel](const auto& entry) { return entry.first == panel; });
    RefreshButtons(panel);
    panel->SetActive(true);
    // Starts from nothing even if the card was caught half shrunk. BackOut carries the scale
    // slightly past 1 before it settles.
    panel->transform().SetLocalScale(Vector3(0.0f));
    panelCases.emplace_back(panel, Velmora::DOScale(panel->transform(), 1.0f, PANEL_ANIMATION_TIME)
                                       ->SetEasing(Velmora::Ease::Type::BackOut));
}

void PowerUpOffers::HidePanel(GameObject* panel) {
    if (!panel) return;
    Modal* modal = ModalOf(panel);
    if (!panel->activeSelf() || (modal && !modal->IsShown())) {
        // Never shown (still waiting its turn) or gone already.
        if (modal) modal->Close();
        return;
    }
    // The modal counts as shown until the shrink ends, so a second HidePanel also gets here. It
    // replaces the running tween, which keeps one entry for each panel in panelCases.
    for (auto& [object, tween] : panelCases)
        if (object == panel) Velmora::Tween::KillActive(tween);
    std::erase_if(panelCases, [panel](const auto& entry) { return entry.first == panel; });
    // The show animation played backwards: the card shrinks away, then goes and the next panel's turn comes.
    panelCases.emplace_back(panel, Velmora::DOScale(panel->transform(), 0.0f, PANEL_ANIMATION_TIME)
                                       ->SetEasing(Velmora::Ease::Type::BackIn)
                                       ->OnComplete([panel, modal] {
                                           // The card is off before Close is called, since Close
                                           // may bring in the next card straight away.
                                           panel->SetActive(false);
                                           if (modal) modal->Close();
                                       }));
}

// ---- the HUD's cards -------------------------------------------------------------------------------

namespace {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::UIFactory;
using platform::Vector2;

// Offers stand in the upper half of the screen: the stick rests low in the middle and a finger
// steering there never lands on them.
constexpr Vector2 CARD_POSITION{0.0f, 330.0f};
// With a centred pivot the card reaches 210 above and below CARD_POSITION, so from 120 to 540
// above its anchor.
constexpr Vector2 CARD_SIZE{660.0f, 420.0f};

// The card is left switched on; Build turns it off once its contents are in place.
Image& Card(platform::Transform& page, const std::string& name, const std::string& title) {
    Image& card = UIFactory::CreateImage(name, page, "panel_popup_white");
    card.rectTransform()->anchoredPosition = CARD_POSITION;
    card.rectTransform()->sizeDelta = CARD_SIZE;
    Text& heading = UIFactory::CreateText("Title", card.transform(), title, 58);
    heading.rectTransform()->anchoredPosition = {0.0f, 150.0f};
    heading.rectTransform()->sizeDelta = {600.0f, 90.0f};
    heading.fontStyle = Text::FontStyle::Bold;
    heading.color = Color::FromHex(0x5A3A1A);
    return card;
}

/// A card's button: the way to pay (skip-it, video, cash) on the left, the word on the right.
Button& CardButton(platform::Transform& card, const std::string& name, const std::string& sprite,
                   const std::string& icon, const std::string& label) {
    // An empty icon name gives a plain button with the word alone, as on the ticket card, where
    // nothing is paid.
    Button& button = icon.empty() ? UIFactory::CreateButton(name, card, sprite, label)
                                  : UIFactory::CreateIconButton(name, card, sprite, icon, label, 50);
    auto* rect = button.GetComponent<RectTransform>();
    // Fits under the other contents: the button spans -190 to -70, a 170 high icon centred at 20
    // spans -65 to 105, and the title starts at 105. A taller icon or button would overlap its
    // neighbour.
    rect->anchoredPosition = {0.0f, -130.0f};
    rect->sizeDelta = {340.0f, 120.0f};
    return button;
}

}  // namespace

PowerUpOffers& PowerUpOffers::Build(platform::Transform& page, platform::Transform& safeArea, UIGame& game) {
    RectTransform& root = UIFactory::CreateStretched("PowerUpOffers", page);
    PowerUpOffers& offers = root.gameObject().AddComponent<PowerUpOffers>();
    // From here Hud() can find the offers through the game page.
    game.powerUpOffers = &offers;

    // The board offer: the board's icon, and a skip-it or a video button (the balance picks one).
    Image& speed = Card(root.transform(), "SpeedPowerupPopup", "Speed Board!");
    Image& icon = UIFactory::CreateImage("Icon", speed.transform(), "icon_board_cyan");
    icon.rectTransform()->anchoredPosition = {0.0f, 20.0f};
    icon.rectTransform()->sizeDelta = {170.0f, 170.0f};
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    offers.speedPowerupPopup = &speed.gameObject();
    offers.speedPowerupIcon = &icon;
    // Neither board button gets a click handler here; BindSpeedButtons adds it, because the claim
    // depends on which board is offered.
    offers.speedPowerupSkipItBtn =
        &CardButton(speed.transform(), "SkipItButton", "button_blue", "icon_skipit", "Ride");
    offers.speedPowerupWatchAdBtn =
        &CardButton(speed.transform(), "WatchAdButton", "button_orange", "icon_video_white", "Ride");
    speed.gameObject().SetActive(false);

    // The ride's timer, top right under the currency bar's row.
    Image& status =
        UIFactory::CreateImage("SpeedPowerupStatus", safeArea, "panel_timer_white", Color(1, 1, 1, 0.9f));
    RectTransform& statusRect = *status.rectTransform();
    // Anchor and pivot both sit in the top right corner, so the position is the gap to that
    // corner: 40 from the right edge of the safe area and 180 from its top, whatever the screen
    // size.
    statusRect.SetAnchors({1.0f, 1.0f});
    statusRect.pivot = {1.0f, 1.0f};
    statusRect.anchoredPosition = {-40.0f, -180.0f};
    statusRect.sizeDelta = {300.0f, 120.0f};
    status.raycastTarget = false;
    Image& circle =
        UIFactory::CreateImage("Circle", status.transform(), "timer_ring_fill", Color::FromHex(0x4FD2E8));
    // The fill amount that SpeedTimer animates shows only on an image of the Filled type.
    circle.type = Image::Type::Filled;
    circle.fillMethod = Image::FillMethod::Radial360;
    circle.rectTransform()->SetAnchors({0.0f, 0.5f});
    circle.rectTransform()->anchoredPosition = {60.0f, 0.0f};
    circle.rectTransform()->sizeDelta = {100.0f, 100.0f};
    circle.raycastTarget = false;
    offers.speedPowerupCircle = &circle;
    // The order is the power-up index: 0 is the Unicycle and 1 the Skateboard, as set in
    // SpawnPowerupArea. A new board needs its icon at the matching place.
    for (const char* sprite : {"icon_board_cyan", "icon_board_orange"}) {
        Image& timerIcon = UIFactory::CreateImage("TimerIcon", circle.transform(), sprite);
        timerIcon.rectTransform()->sizeDelta = {64.0f, 64.0f};
        timerIcon.raycastTarget = false;
        offers.speedPUTimerIcon.push_back(&timerIcon.gameObject());
    }
    Text& timer = UIFactory::CreateText("Timer", status.transform(), "01:00", 52);
    // Sits beside the ring: measured from the panel's left edge the ring spans 10 to 110 and the
    // text 120 to 290, within a width of 300.
    timer.rectTransform()->anchoredPosition = {55.0f, 0.0f};
    timer.rectTransform()->sizeDelta = {170.0f, 100.0f};
    timer.fontStyle = Text::FontStyle::Bold;
    timer.color = Color::FromHex(0x5A3A1A);
    offers.speedPowerupTimer = &timer;
    offers.speedPowerupStatus = &status.gameObject();
    status.gameObject().SetActive(false);

    // The money briefcase.
    Image& briefcase = Card(root.transform(), "BriefcasePanel", "Money Case!");
    Image& cash = UIFactory::CreateImage("Icon", briefcase.transform(), "icon_cash");
    cash.rectTransform()->anchoredPosition = {-110.0f, 20.0f};
    cash.rectTransform()->sizeDelta = {150.0f, 150.0f};
    cash.raycastTarget = false;
    // Made from the same setting that BriefcaseReward pays, and written once at build.
    Text& amount = UIFactory::CreateText("Amount", briefcase.transform(),
                                         "+" + std::to_string(offers.settings.briefcaseMoney), 64);
    amount.rectTransform()->anchoredPosition = {105.0f, 20.0f};
    amount.rectTransform()->sizeDelta = {260.0f, 110.0f};
    amount.fontStyle = Text::FontStyle::Bold;
    amount.color = Color::FromHex(0x2E8B3A);
    // Built with the video look as a start; RefreshButtons puts in the right one each time the
    // card pops in.
    offers.case_Claim = &CardButton(briefcase.transform(), "ClaimButton", offers.case_videoSprite,
                                    offers.case_videoIcon, "Claim");
    // The handler keeps a plain reference to the offers. The button hangs below the object that
    // carries them, so it goes when they go.
    offers.case_Claim->onClick.Add([&offers] { offers.BriefcaseClaimBtn(); });
    offers.BriefcasePanel = &briefcase.gameObject();
    briefcase.gameObject().SetActive(false);

    // The skip-it gift.
    Image& ticket = Card(root.transform(), "TicketPanel", "Free Skip-It!");
    Image& ticketIcon = UIFactory::CreateImage("Icon", ticket.transform(), "icon_skipit");
    ticketIcon.rectTransform()->anchoredPosition = {0.0f, 20.0f};
    ticketIcon.rectTransform()->sizeDelta = {170.0f, 170.0f};
    ticketIcon.raycastTarget = false;
    Button& claim = CardButton(ticket.transform(), "ClaimButton", "button_green", "", "Claim");
    claim.onClick.Add([&offers] { offers.IncreaseSkipIt(); });
    offers.ticketPanel = &ticket.gameObject();
    ticket.gameObject().SetActive(false);
    return offers;
}
