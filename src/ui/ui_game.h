#pragma once

#include <string>

#include "platform/event.h"
#include "ui/modal_queue.h"
#include "ui/ui_page.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

class CollectAllOffers;
class CustomUpgrade;
class IPurchaseObject;
class TableZoneAdButtonBehaviour;
class UISecretaryWindow;
class Zone;
class FloatingJoystick;
class OfficePanel;
class PlayerProgressController;
class PowerUpOffers;
class SpeedPowerupAreaBehaviour;

/// The HUD, the page the game runs on: the floating joystick, the tutorial instruction and the panels
/// that other parts of the game switch on and off. It is shown when the pages are initialised and
/// stays shown; other pages come and go over it.
class UIGame : public UIPage {
public:
    /// Preference set once the game has been started before (the opening fade shows only the first time).
    static constexpr const char* FIRST_START_ID = "FirstStart";
    /// Preference set once the skip-it gift was claimed.
    static constexpr const char* SKIPIT_PICKED_ID = "skipIt_picked";

    // Input
    FloatingJoystick* joystick = nullptr;
    /// Where UI hung over world objects goes: under the HUD's bars and panels.
    platform::Transform* worldLayer = nullptr;
    platform::GameObject* dropButtonObject = nullptr;
    // Tutorial: the text's parent object is the instruction panel.
    platform::Text* tutorialText = nullptr;
    // First start: the fade that covers the cut to the game at the very first start, then fades away.
    platform::Image* AfterCutFadeImage = nullptr;
    /// How long the first start's fade takes to clear, after a short hold.
    static constexpr float AFTER_CUT_HOLD = 0.3f;
    static constexpr float AFTER_CUT_FADE_TIME = 1.0f;
    // Office upgrade panel, opened by the HR desks.
    /// The whole panel (its object is shown and hidden; it plays the "staffUpgrade" pop).
    OfficePanel* _upgradePanel = nullptr;
    /// The upgrades half.
    platform::GameObject* _managerUpgrade = nullptr;
    /// The hiring half.
    platform::GameObject* staffUpgrade = nullptr;
    /// The hiring box, which also lists the upgrade boxes.
    CustomUpgrade* _Cupgrade = nullptr;
    /// Button images of the panel's boxes (copied to the boxes' shared sprites at start-up).
    std::string MaxUpgrade = "btn_max";
    std::string MaxUpgradeSkipit = "btn_max_skipit";
    std::string moneyBtnSprite = "button_green";
    std::string videoBtnSprite = "btn_video";
    // Staff counter; may be absent.
    platform::GameObject* workerIcon = nullptr;
    /// The hired workers followed by " / 3".
    platform::Text* workerCount = nullptr;
    /// The zone whose workers the counter shows (the one whose office the player saw last).
    Zone* workerCountZone = nullptr;
    // The HR window page, opened from the staff counter.
    UISecretaryWindow* secretaryWindow = nullptr;
    // Power-ups: the board and briefcase offers, their placement and the skip-it gift.
    PowerUpOffers* powerUpOffers = nullptr;
    // Character selection: the skins panel, the stage's fill indicator (may be absent) and the safe-area
    // layer hidden while the stage is up.
    platform::GameObject* characterSelectionPanel = nullptr;
    platform::GameObject* teaFill = nullptr;
    platform::GameObject* safeZone = nullptr;
    // Player progress: the level badge, task bar and level-up card.
    PlayerProgressController* playerProgressController = nullptr;
    // The collect-all and clean-all buttons on the right edge.
    CollectAllOffers* collectAllOffers = nullptr;
    // The button over a pad whose object opens on a rewarded ad.
    TableZoneAdButtonBehaviour* tableZoneAdButtonBehaviour = nullptr;

    /// The HUD's stick.
    FloatingJoystick* Joystick() const { return joystick; }
    /// Shows the instruction panel with this text.
    void SetTutorialText(const std::string& txt);
    /// Hides the instruction panel.
    void DisableTutorialText();
    /// Kept for callers that switch the drop button; the button's visibility is not driven from here.
    void SetDropButtonState(bool state) { (void)state; }
    /// The drop button (also pressed by doors): the player throws away the items it carries.
    void DropButton();
    /// Refreshes the collect-all buttons' amounts and visibility (and tells the tutorial when the player
    /// holds 80 money or more).
    void UpdateCollectedZoneMoney();
    /// Shows the clean-all button while the player's zone has more than four tables with trash.
    void UpdateCollectedTrashTables();
    /// Collects every money pile of every zone for a skip-it or a rewarded video.
    void CollectAllZoneMoneyRewarded();
    /// Cleans every trash table of the player's zone for a skip-it or a rewarded video.
    void CollectAllZoneTrashRewarded();
    /// Opens the HR window for the zone the staff counter shows (or the player's zone), when its office
    /// is open.
    void OpenSecretaryWindow();
    /// The player came by the pad of `purchaseObject`, which opens on a rewarded ad: the zone ad button
    /// shows over it.
    void ActivateZoneAdButton(IPurchaseObject& purchaseObject);
    /// The zone ad button goes.
    void DisableZoneAdButton();
    /// A speed power-up is running.
    bool PowerUpActive() const;
    /// Starts looking for a visible spot for the power-ups (the tutorial's end calls it too).
    void SearchPowerUpFunc();
    /// Places the skip-it gift after the tutorial.
    void SpawnSkipItArea();
    /// The player stepped on a board area.
    void SpeedPowerupPopup(SpeedPowerupAreaBehaviour& powerUpArea);
    /// Claims board `index` for a skip-it or a rewarded video.
    void SpeedRewardedAd(int index);
    /// Places a power-up of `powerUp` (0 board, 1 briefcase) `timer` seconds from now.
    void PowerUpSpawn(int powerUp, int timer);
    /// Claims the briefcase for a skip-it or a rewarded video.
    void BriefcaseClaimBtn();
    /// The ticket panel's claim.
    void IncreaseSkipIt();
    /// Places both power-ups now (developer button).
    void SpawnPowerUpManually();
    /// Opens the character-selection stage (in its turn among the HUD's panels).
    void EnableCharacterSelection();
    /// The character-selection stage has closed: the next panel in line may show.
    void OnCharacterSelectionClosed() { characterSelectionModal.Close(); }
    Modal& CharacterSelectionModal() { return characterSelectionModal; }

    /// The gift was claimed on this installation.
    static bool SkipItIsPicked();
    static void SetSkipItPicked();

    void Initialise() override;
    /// The HUD has no animation: it reports itself opened at once.
    void PlayShowAnimation() override;
    /// The HUD has no animation: it reports itself closed at once.
    void PlayHideAnimation() override;
    /// Shows the drop button only while the player carries items it could throw away (not trash,
    /// which goes to the bin).
    void LateUpdate() override;
    void OnDestroy() override;

private:
    platform::Subscription zoneAdRequested;
    platform::Subscription zoneAdDismissed;
    void OpenCharacterSelection();
    Modal characterSelectionModal{"Skins", [this] { OpenCharacterSelection(); }};
};
