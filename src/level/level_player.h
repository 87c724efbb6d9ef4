#pragma once

namespace platform {
class Transform;
}

/// What the level, its zones and doors need of the player character, found with GetComponent<LevelPlayer>()
/// on the player object. The game's PlayerBehavior is served through PlayerLevelLink; tests stand in for it.
class LevelPlayer {
public:
    virtual ~LevelPlayer() = default;

    /// Sets the player up from the two player values of the level save.
    virtual void Initialise(bool isHoverBoardPermaUnlocked, int selectedChar) = 0;
    /// The permanent power-up flag, written back to the level save.
    virtual bool IsHoverBoardPermaUnlocked() const = 0;
    /// The current character skin index, written back to the level save.
    virtual int SelectedCharacter() const = 0;
    /// Items (or trash) the player carries now.
    virtual int CarryingItemsAmount() const = 0;
    /// True when what the player carries is trash.
    virtual bool IsCarryingTrash() const = 0;
    /// Drops every carried item where the player stands (the HUD's drop button does the same).
    virtual void DropItems() = 0;
};
