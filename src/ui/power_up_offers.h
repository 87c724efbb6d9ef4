#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "player/power_up_settings.h"
#include "ui/modal_queue.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

class SpeedPowerupAreaBehaviour;
class UIGame;

/// The HUD's half of the floor power-ups: it places the board and briefcase areas where the player can
/// see them, opens their offers when the player steps on one, grants a board for a skip-it or a rewarded
/// video and times the ride, pays out the briefcase, and hands out the skip-it ticket. At most one board
/// area and one briefcase lie in the world; each comes back a while after it was used or moved.
/// The offers are small cards in the upper half of the screen, clear of the stick, and never stop it.
class PowerUpOffers : public platform::Component {
public:
    /// Seconds of a card's pop in or out.
    static constexpr float PANEL_ANIMATION_TIME = 0.25f;
    /// Countdown values at creation.
    static constexpr double START_COUNTDOWN = 30.0;

    PowerUpSettings settings;

    // Speed power-up
    platform::GameObject* speedPowerupPopup = nullptr;
    platform::Image* speedPowerupIcon = nullptr;
    platform::Button* speedPowerupWatchAdBtn = nullptr;
    platform::Button* speedPowerupSkipItBtn = nullptr;
    /// The ride's timer (icon, text and circle), shown while a board runs.
    platform::GameObject* speedPowerupStatus = nullptr;
    /// One icon per power-up index; only the running one is shown.
    std::vector<platform::GameObject*> speedPUTimerIcon;
    platform::Text* speedPowerupTimer = nullptr;
    platform::Image* speedPowerupCircle = nullptr;
    // Briefcase
    platform::GameObject* BriefcasePanel = nullptr;
    platform::Button* case_Claim = nullptr;
    std::string case_skipItSprite = "button_blue";
    std::string case_videoSprite = "button_orange";
    /// The claim button's icon for each way to pay (beside its word, not under it).
    std::string case_skipItIcon = "icon_skipit";
    std::string case_videoIcon = "icon_video_white";
    // Skip-it gift
    platform::GameObject* ticketPanel = nullptr;

    /// The HUD's start: the first search 2 s later when the tutorial is done.
    void Initialise();

    /// Looks for a visible spawn point every second and places a board area and a briefcase there.
    void SearchPowerUpFunc();
    /// Places both kinds at once (a developer button), when a point is in view.
    void SpawnPowerUpManually();
    /// Places an area of `kind` (0 board, 1 briefcase) at `spawnPoint` (its first or second child);
    /// nothing when one of that kind is still out.
    void SpawnPowerupArea(int kind, platform::Transform& spawnPoint);
    /// The visible power-up point of the player's (opened) zone nearest to the player, or none.
    platform::Transform* GetOpenZoneSpawnArea() const;
    /// After `timer` seconds, places an area of `powerUp` (0 board, 1 briefcase) as soon as a point is seen.
    void PowerUpSpawn(int powerUp, int timer);

    /// The player stepped on a board area: the offer with the button the balance affords.
    void SpeedPowerupPopup(SpeedPowerupAreaBehaviour& area);
    /// Claims the board `index` for a skip-it, or for a rewarded video when none is held.
    void SpeedRewardedAd(int index);
    /// The player stepped on the briefcase: its offer, the claim button showing what it costs.
    void ShowBriefcasePanel(SpeedPowerupAreaBehaviour& area);
    /// Claims the briefcase for a skip-it, or for a rewarded video when none is held.
    void BriefcaseClaimBtn();
    /// After the tutorial: the skip-it ticket appears beside the first zone's second power-up point.
    void SpawnSkipItArea();
    /// The ticket panel opens (the player stepped on the ticket).
    void ShowTicketPanel();
    /// The ticket panel's claim: one skip-it, once per installation.
    void IncreaseSkipIt();

    /// Hides the board offer (when `area` is the one it shows, or always for none).
    void HideSpeedPopup(const SpeedPowerupAreaBehaviour* area = nullptr);
    void HideBriefcasePanel(const SpeedPowerupAreaBehaviour* area = nullptr);
    void ClearSpeedButtons();
    void BindSpeedButtons(const std::function<void()>& onClick);
    void ShowPowerUpIcon(const std::string& sprite);
    /// An area is going away for good.
    void Forget(const SpeedPowerupAreaBehaviour* area);

    bool PowerUpActive() const { return powerUpActive; }
    double LastPowerupTime() const { return lastPowerupTime; }
    double LastBriefcaseTime() const { return lastBriefcaseTime; }
    bool IsSearching() const { return isSearching; }
    SpeedPowerupAreaBehaviour* SpeedArea() const { return speedAreaBehaviour; }
    SpeedPowerupAreaBehaviour* BriefcaseArea() const { return briefcasePowerUp; }
    /// The board or briefcase area of `kind` lying in the world now, if any.
    SpeedPowerupAreaBehaviour* ActiveArea(int kind) const;

    /// The live HUD's offers, or none.
    static PowerUpOffers* Hud();
    /// Builds the offers' cards on the HUD page `page` and the ride timer under `safeArea`.
    static PowerUpOffers& Build(platform::Transform& page, platform::Transform& safeArea, UIGame& game);

    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Routine FirstSearch();
    platform::Routine SearchRoutine();
    platform::Routine SpawnDelay(int powerUp, int timer);
    platform::Routine SpeedTimer(int seconds);
    platform::Routine SkipItAreaRoutine();
    void GrantBoard(SpeedPowerupAreaBehaviour* area, int index, const std::string& areaName, const char* how);
    void BriefcaseReward();
    /// Asks for the card's turn on the screen (it pops in at once when nothing else is up).
    void ShowPanel(platform::GameObject* panel);
    /// The card shrinks away, or leaves the line when it was still waiting.
    void HidePanel(platform::GameObject* panel);
    void PopIn(platform::GameObject* panel);
    /// The card's buttons as the skip-it balance calls for now.
    void RefreshButtons(platform::GameObject* panel);
    Modal* ModalOf(platform::GameObject* panel);
    static std::string TimerText(int seconds);

    SpeedPowerupAreaBehaviour* speedAreaBehaviour = nullptr;
    SpeedPowerupAreaBehaviour* briefcasePowerUp = nullptr;
    std::vector<SpeedPowerupAreaBehaviour*> placedAreas;
    bool powerUpActive = false;
    double lastPowerupTime = START_COUNTDOWN;
    double lastBriefcaseTime = START_COUNTDOWN;
    platform::RoutineHandle spawnPowerupCoroutine;
    platform::RoutineHandle speedTimerCoroutine;
    bool isSearching = false;
    bool searchStarted = false;
    Velmora::TweenCasePtr circleCase;
    std::vector<std::pair<platform::GameObject*, Velmora::TweenCasePtr>> panelCases;
    Modal speedModal{"SpeedBoard", [this] { PopIn(speedPowerupPopup); }};
    Modal briefcaseModal{"Briefcase", [this] { PopIn(BriefcasePanel); }};
    Modal ticketModal{"SkipItGift", [this] { PopIn(ticketPanel); }};
};
