#pragma once

namespace platform {
class Transform;
}

/// What the level, its zones and doors need of the player character. The player component derives from
/// it next to platform::Component, so `PlayerBehavior::currentZoneID` names the one static below and the
/// level finds the player with GetComponent<LevelPlayer>().
class LevelPlayer {
public:
    virtual ~LevelPlayer() = default;

    /// Index of the zone the player stands in, written by doors and zone detectors.
    static int currentZoneID;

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
