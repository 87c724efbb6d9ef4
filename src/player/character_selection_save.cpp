/*
 * Copies the controller's live skin records into the save; before those exist, the loaded list is
 * left untouched.
 */
#include "player/character_selection_save.h"

#include "player/character_selection_controller.h"

void CharacterSelectionSave::Flush() {
    if (CharacterSelectionController::IsInitialised())
        savedCharacterItems = CharacterSelectionController::Characters();
}
