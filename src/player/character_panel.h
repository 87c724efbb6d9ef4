#pragma once

#include <string>

#include "platform/component.h"
#include "player/character.h"

namespace platform {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace platform

class CharacterSelectionController;

/// One skin's card on the skins panel: its name, a check mark on the chosen one, and for a skin not owned
/// yet the lock with its money price and its video count (shown on a skip-it button when the player holds
/// a skip-it, on a video button otherwise).
class CharacterPanel : public platform::Component {
public:
    /// The portrait sprite of skin `index` (a picture of the skin itself, registered by the game's data).
    static std::string PortraitSprite(int index) { return "avatar_skin_" + std::to_string(index); }
    platform::GameObject* lockObject = nullptr;
    platform::GameObject* skipItObject = nullptr;
    platform::GameObject* rewardedAdObject = nullptr;
    platform::GameObject* checkMark = nullptr;
    platform::Text* charName = nullptr;
    platform::Text* currencyPrice = nullptr;
    platform::Text* skipItPrice = nullptr;
    platform::Text* rewardedAdPrice = nullptr;
    /// The skin's live record (stored back into the controller's records on every change).
    Character character;
    /// The database entry: name and prices.
    Character characterDatabase;
    CharacterSelectionController* charSelectionController = nullptr;
    int index = 0;

    /// Shows the skin as owned or locked; the chosen one is selected.
    void Initialise(const Character& liveRecord, const Character& databaseEntry,
                    CharacterSelectionController* controller);
    /// Chooses the skin when owned (the player changes into it), else shows its price; the stage shows it.
    void Select();
    /// Writes the prices and shows the video-count variant the balance calls for.
    void SetPrice();
    void Uncheck();
    /// Marks the skin owned and chooses it.
    void Unlock();
    /// Buys the skin for its money price (nothing without the money).
    void CurrencyBuy();
    /// One video towards the skin: for a skip-it when one is held, else a rewarded video.
    void RewardedBuy();
    bool IsOwned() const { return character.IsOwned(characterDatabase); }
    bool IsChecked() const;

    /// Builds a card under `parent` (its buttons bound to the card's operations).
    static CharacterPanel& Build(platform::Transform& parent, int index);

    /// Follows the skip-it balance with the video-count variant while the card is up.
    void LateUpdate() override;

private:
    void Select(bool requestSave);
    void CountWatchedVideo();
    void Store();

    bool shownSkipItVariant = false;
};
