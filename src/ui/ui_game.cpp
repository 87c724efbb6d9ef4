/*
 * Sets up the HUD page, then mostly passes calls on to its panels, offers and zone ad button,
 * which are optional and skipped when null. Initialise handles the opening fade, hands the button
 * images to the upgrade boxes and subscribes to the pads' ad requests. Showing and hiding report
 * to UIController within the same call, while LateUpdate keeps the drop button in step with what
 * the player carries. Character selection goes through a modal, so asking for it and opening it
 * are separate steps.
 */
#include "ui/ui_game.h"

#include "ads/table_zone_ad_button_behaviour.h"
#include "core/startup/game_loading_controller.h"
#include "core/tween/ease.h"
#include "core/tween/tween_case.h"
#include "core/tween/ui_tweens.h"
#include "economy/purchase_area_ad_trigger.h"
#include "economy/upgrade_box.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_selection_behaviour.h"
#include "player/floating_joystick.h"
#include "player/player_behavior.h"
#include "tables/table_behaviour.h"
#include "ui/collect_all_offers.h"
#include "ui/office_panel.h"
#include "ui/power_up_offers.h"
#include "ui/ui_controller.h"
#include "ui/ui_secretary_window.h"

using namespace platform;

void UIGame::Initialise() {
    // The loading screen writes the preference before the HUD exists; what it found there tells.
    const bool firstStart =
        Velmora::GameLoadingController::IsVeryFirstStart() || Prefs::GetInt(FIRST_START_ID, 0) == 0;
    if (!firstStart) {
        if (AfterCutFadeImage) AfterCutFadeImage->gameObject().SetActive(false);
    } else {
        // Later starts read this value back as 1, which rules out the preference as a sign of a
        // first start.
        Prefs::SetInt(FIRST_START_ID, 1);
        // The very first start opens on the fade, which clears to the shop.
        if (AfterCutFadeImage) {
            // Kept as a local pointer so that the completion callback can capture it by value; the
            // callback runs long after this method has returned. With a hold of 0.3 and a fade of
            // 1.0 seconds, the object goes off after about 1.3 seconds.
            GameObject* fade = &AfterCutFadeImage->gameObject();
            fade->SetActive(true);
            Velmora::DOFade(*AfterCutFadeImage, 0.0f, AFTER_CUT_FADE_TIME, AFTER_CUT_HOLD)
                ->SetEasing(Velmora::Ease::Type::SineIn)
                ->OnComplete([fade] { fade->SetActive(false); });
        }
    }
    if (joystick) joystick->Initialise();
    if (powerUpOffers) powerUpOffers->Initialise();
    // A reference to the sprites the boxes share, filled before the panel below makes its boxes so
    // that the images are in place by then.
    UpgradeBoxSprites& sprites = UpgradeBox::HudSprites();
    sprites.MaxUpgrade = MaxUpgrade;
    sprites.MaxUpgradeSkipit = MaxUpgradeSkipit;
    sprites.moneyBtnSprite = moneyBtnSprite;
    sprites.videoBtnSprite = videoBtnSprite;
    // The upgrades are registered by now: the panel makes one box per upgrade.
    if (_upgradePanel) _upgradePanel->Initialise();
    // A repeated Initialise keeps the subscriptions it has. Both are made together, so testing one
    // of them is enough.
    if (!zoneAdRequested.Active()) {
        zoneAdRequested = PurchaseAreaAdTrigger::OnZoneAdButtonRequested.Subscribe(
            [this](IPurchaseObject& object) { ActivateZoneAdButton(object); });
        zoneAdDismissed =
            PurchaseAreaAdTrigger::OnZoneAdButtonDismissed.Subscribe([this](IPurchaseObject& object) {
                // Only the button of the pad left goes; the player may stand by another one's already.
                if (tableZoneAdButtonBehaviour && tableZoneAdButtonBehaviour->PurchaseObject() == &object)
                    DisableZoneAdButton();
            });
    }
}

void UIGame::OnDestroy() {
    // Both handlers capture this page, so they must be released before it goes; otherwise a later
    // pad event would call into a destroyed object.
    zoneAdRequested.Reset();
    zoneAdDismissed.Reset();
    UIPage::OnDestroy();
}

void UIGame::UpdateCollectedZoneMoney() {
    if (collectAllOffers) collectAllOffers->UpdateCollectedZoneMoney();
}

void UIGame::UpdateCollectedTrashTables() {
    if (collectAllOffers) collectAllOffers->UpdateCollectedTrashTables();
}

void UIGame::CollectAllZoneMoneyRewarded() {
    if (collectAllOffers) collectAllOffers->CollectAllZoneMoneyRewarded();
}

void UIGame::CollectAllZoneTrashRewarded() {
    if (collectAllOffers) collectAllOffers->CollectAllZoneTrashRewarded();
}

void UIGame::OpenSecretaryWindow() {
    AudioController::PlaySound("buttonSound");
    Zone* zone = workerCountZone ? workerCountZone : CollectAllOffers::CurrentZone();
    if (!secretaryWindow || !zone) return;
    // The window belongs to an office: a zone without an open one has nobody to hire from.
    for (const TableBehaviour* desk : zone->secretaryBehaviours)
        if (desk && desk->IsOpened()) {
            secretaryWindow->Open(*zone);
            return;
        }
}

void UIGame::ActivateZoneAdButton(IPurchaseObject& purchaseObject) {
    if (tableZoneAdButtonBehaviour) tableZoneAdButtonBehaviour->Initialise(purchaseObject);
}

void UIGame::DisableZoneAdButton() {
    if (tableZoneAdButtonBehaviour) tableZoneAdButtonBehaviour->Hide();
}

void UIGame::PlayShowAnimation() {
    UIController::OnPageOpened(this);
}

void UIGame::DropButton() {
    AudioController::PlaySound("buttonSound");
    PlayerBehavior::DropItemsAndAnimals();
}

void UIGame::LateUpdate() {
    if (!dropButtonObject) return;
    const PlayerBehavior* player = PlayerBehavior::GetBehavior();
    // Having no player counts as carrying nothing, so the button is also hidden while there is
    // none.
    const bool carrying = player && !player->IsCarryingTrash() && !player->CarriedItems().empty();
    if (dropButtonObject->activeSelf() != carrying) dropButtonObject->SetActive(carrying);
}

void UIGame::PlayHideAnimation() {
    // Runs inside UIController::HidePage, so the canvas is off and the caller's close callback has
    // run by the time HidePage returns.
    UIController::OnPageClosed(this);
}

void UIGame::SetTutorialText(const std::string& txt) {
    if (!tutorialText) return;
    // Set before the panel is switched on, so that it does not appear with the previous
    // instruction.
    tutorialText->text = txt;
    if (Transform* panel = tutorialText->transform().parent()) panel->gameObject().SetActive(true);
}

void UIGame::DisableTutorialText() {
    if (!tutorialText) return;
    if (Transform* panel = tutorialText->transform().parent()) panel->gameObject().SetActive(false);
}

bool UIGame::SkipItIsPicked() {
    // Only the key's presence counts, not its value: storing 0 would still read as picked, and
    // undoing it takes deleting the key.
    return Prefs::HasKey(SKIPIT_PICKED_ID);
}

void UIGame::SetSkipItPicked() {
    Prefs::SetInt(SKIPIT_PICKED_ID, 1);
}

bool UIGame::PowerUpActive() const {
    // Without the offers object the answer is false, the same as when no power-up is running.
    return powerUpOffers && powerUpOffers->PowerUpActive();
}

void UIGame::SearchPowerUpFunc() {
    if (powerUpOffers) powerUpOffers->SearchPowerUpFunc();
}

void UIGame::SpawnSkipItArea() {
    if (powerUpOffers) powerUpOffers->SpawnSkipItArea();
}

void UIGame::SpeedPowerupPopup(SpeedPowerupAreaBehaviour& powerUpArea) {
    if (powerUpOffers) powerUpOffers->SpeedPowerupPopup(powerUpArea);
}

void UIGame::SpeedRewardedAd(int index) {
    if (powerUpOffers) powerUpOffers->SpeedRewardedAd(index);
}

void UIGame::PowerUpSpawn(int powerUp, int timer) {
    if (powerUpOffers) powerUpOffers->PowerUpSpawn(powerUp, timer);
}

void UIGame::BriefcaseClaimBtn() {
    if (powerUpOffers) powerUpOffers->BriefcaseClaimBtn();
}

void UIGame::IncreaseSkipIt() {
    if (powerUpOffers) powerUpOffers->IncreaseSkipIt();
}

void UIGame::SpawnPowerUpManually() {
    if (powerUpOffers) powerUpOffers->SpawnPowerUpManually();
}

void UIGame::EnableCharacterSelection() {
    AudioController::PlaySound("buttonSound");
    // Only asks for a turn; the modal holds OpenCharacterSelection as its opening action, so the
    // stage is not switched on directly here.
    characterSelectionModal.Open();
}

void UIGame::OpenCharacterSelection() {
    GameObject* stage = LevelController::CharSelectionObject();
    auto* selection = stage ? stage->GetComponent<CharacterSelectionBehaviour>() : nullptr;
    if (!selection) {
        // Gives the turn back when there is no stage or no selection component. Nothing would
        // open, so OnCharacterSelectionClosed could not be expected to release it, and the panels
        // behind it would wait.
        characterSelectionModal.Close();
        return;
    }
    // The selection component sits on the stage object itself, so the object is switched on before
    // the component is told to start.
    stage->SetActive(true);
    selection->Activate();
}
