#pragma once

#include <vector>

#include "core/save/save_object.h"
#include "player/character.h"

/// The skins record, under the key "CharacterSelection": every skin's unlock state, written from the
/// selection controller's live records on flush. The chosen skin is the level record's `selectedChar`.
struct CharacterSelectionSave : Velmora::ISaveObject {
    std::vector<Character> savedCharacterItems;
    TOYSHOP_RECORD_FIELDS(savedCharacterItems)

    /// Copies the live records in (nothing before the controller has them).
    void Flush() override;
};
