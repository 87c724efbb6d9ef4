/*
 * Passes the level's questions and orders about the player on to the PlayerBehavior given at
 * construction, which must outlive this link; only dropping items is a static call that does not
 * use the pointer.
 */
#include "level/player_level_link.h"

#include "player/player_behavior.h"

void PlayerLevelLink::Initialise(bool isHoverBoardPermaUnlocked, int selectedChar) {
    player_->Initialise(isHoverBoardPermaUnlocked, selectedChar);
}

bool PlayerLevelLink::IsHoverBoardPermaUnlocked() const {
    return player_->IsHoverBoardPermaUnlocked();
}

int PlayerLevelLink::SelectedCharacter() const {
    return player_->CurrentCharIndex();
}

int PlayerLevelLink::CarryingItemsAmount() const {
    return player_->CarryingItemsAmount();
}

bool PlayerLevelLink::IsCarryingTrash() const {
    return player_->IsCarryingTrash();
}

void PlayerLevelLink::DropItems() {
    PlayerBehavior::DropItemsAndAnimals();
}
