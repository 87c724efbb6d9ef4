#pragma once

#include "level/level_player.h"
#include "platform/component.h"

class PlayerBehavior;

/// Serves the level's view of the player from the game's PlayerBehavior on the same object; the level
/// controller adds it when it creates the player.
class PlayerLevelLink : public platform::Component, public LevelPlayer {
public:
    explicit PlayerLevelLink(PlayerBehavior& player) : player_(&player) {}

    void Initialise(bool isHoverBoardPermaUnlocked, int selectedChar) override;
    bool IsHoverBoardPermaUnlocked() const override;
    int SelectedCharacter() const override;
    int CarryingItemsAmount() const override;
    bool IsCarryingTrash() const override;
    /// What the HUD's drop button does.
    void DropItems() override;

private:
    PlayerBehavior* player_;
};
