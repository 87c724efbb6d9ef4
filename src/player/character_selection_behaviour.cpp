/*
 * Opens and closes the skin selection stage, swapping the normal game view for a close look at one
 * model. Activate hides the play controls, borrows the selection camera and shows the player's
 * current skin; CloseCharSelection undoes this and asks for a save. The isOpen flag ties the two
 * together, guarding the saved camera settings. ShowCharacter can be called in between to change
 * the model on display.
 */
#include "player/character_selection_behaviour.h"

#include "core/save/save_controller.h"
#include "level/level_controller.h"
#include "level/level_save.h"
#include "platform/audio/audio_controller.h"
#include "platform/camera/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "player/camera_controller.h"
#include "player/character_selection_controller.h"
#include "player/floating_joystick.h"
#include "player/player_behavior.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

void CharacterSelectionBehaviour::Activate() {
    UIGame* hud = UIController::GamePage();
    if (hud && hud->safeZone) hud->safeZone->SetActive(false);
    if (hud && hud->Joystick()) hud->Joystick()->DisableJoystick();
    // Looked up on first use and kept, unless the field was already filled in.
    if (!charSelectionCam)
        charSelectionCam = CameraController::GetCamera(::CameraType::CharSelection).VirtualCamera();
    // Saves the settings only on the first opening. A second Activate while open would otherwise
    // save the stage's own targets, and closing would restore those.
    if (charSelectionCam && !isOpen) {
        savedFollow = charSelectionCam->Follow();
        savedLookAt = charSelectionCam->LookAt();
        savedOffset = charSelectionCam->followOffset;
        charSelectionCam->SetFollow(camLocation);
        charSelectionCam->SetLookAt(camFocusPoint);
        charSelectionCam->followOffset = platform::Vector3(0.0f);
    }
    // The check avoids the error EnableCamera logs when there is no controller.
    if (CameraController::Instance()) CameraController::EnableCamera(::CameraType::CharSelection);
    platform::AudioController::PlaySound("glassFillSound");
    if (light) light->SetActive(true);
    const PlayerBehavior* player = PlayerBehavior::GetBehavior();
    // Without a player, skin 0 is shown.
    ShowCharacter(player ? player->CurrentCharIndex() : 0);
    if (hud && hud->characterSelectionPanel) hud->characterSelectionPanel->SetActive(true);
    if (hud && hud->teaFill) hud->teaFill->SetActive(false);
    // The cards show the prices the balance calls for now.
    if (CharacterSelectionController* controller = CharacterSelectionController::Instance())
        controller->SetCharacterUI();
    isOpen = true;
}

void CharacterSelectionBehaviour::ShowCharacter(int index) {
    // Checked before any model is hidden, so an index that is out of range or has no model leaves
    // the current one on display.
    if (index < 0 || index >= static_cast<int>(characters.size()) ||
        !characters[static_cast<std::size_t>(index)])
        return;
    for (platform::GameObject* model : characters)
        if (model) model->SetActive(false);
    characters[static_cast<std::size_t>(index)]->SetActive(true);
    shownCharacter = index;
}

void CharacterSelectionBehaviour::CloseCharSelection() {
    // Closing twice, or without opening, must not write back camera settings that were never
    // saved.
    if (!isOpen) return;
    isOpen = false;
    platform::AudioController::PlaySound("glassFillSound");
    UIGame* hud = UIController::GamePage();
    if (hud && hud->characterSelectionPanel) hud->characterSelectionPanel->SetActive(false);
    if (charSelectionCam) {
        // A camera that had no target of its own falls back to the common main target.
        charSelectionCam->SetFollow(savedFollow ? savedFollow : CameraController::MainTarget());
        charSelectionCam->SetLookAt(savedLookAt ? savedLookAt : CameraController::MainTarget());
        charSelectionCam->followOffset = savedOffset;
    }
    if (CameraController::Instance()) CameraController::EnableCamera(::CameraType::Main);
    if (light) light->SetActive(false);
    if (hud && hud->safeZone) hud->safeZone->SetActive(true);
    if (hud && hud->Joystick()) hud->Joystick()->EnableJoystick();
    if (hud && hud->teaFill) hud->teaFill->SetActive(false);
    if (hud) hud->OnCharacterSelectionClosed();
    Velmora::SaveController::MarkAsSaveIsRequired();
}
