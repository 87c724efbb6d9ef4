#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "player/character.h"

namespace platform {
class Transform;
}

struct CharacterDatabase;
struct CharacterSelectionSave;
class CharacterPanel;
class CharacterSelectionBehaviour;
class UIGame;

/// The skins: the live records of every skin (restored from the "CharacterSelection" record, else the
/// database's), one card per skin on the HUD's skins panel, and the chosen skin kept in the level record.
class CharacterSelectionController : public platform::Component {
public:
    /// The skins record's key.
    static constexpr const char* SAVE_KEY = "CharacterSelection";

    std::shared_ptr<const CharacterDatabase> characterDatabase;
    /// One card per database entry, same order (built on the HUD's panel at start-up when empty).
    std::vector<CharacterPanel*> charPanels;

    /// Called once by the game controller in the fixed start-up order: restores the records (a broken
    /// saved record is logged and repaired from the database) and initialises every card.
    void Initialise();
    /// Refreshes every card's prices.
    void SetCharacterUI();
    void UncheckAll();
    /// The panel's close button: the stage closes.
    void CloseCharSelection();

    /// The live records, by skin index.
    static const std::vector<Character>& Characters() { return characters; }
    /// Stores `record` as the live record of its index and marks the save.
    static void StoreCharacter(const Character& record);
    static bool IsInitialised() { return initialised; }
    static CharacterSelectionController* Instance() { return instance; }
    /// The level's selection stage, or none.
    static CharacterSelectionBehaviour* Stage();
    /// The saved records checked against the database: entries are matched by index, unknown or repeated
    /// ones dropped, counts kept in range, names and prices taken from the database. `problems` says what
    /// was wrong (empty when nothing was).
    static std::vector<Character> Restore(const std::vector<Character>& database,
                                          const std::vector<Character>& saved, std::string& problems);

    /// Builds the HUD's skins button (under `safeArea`) and the skins panel (on `page`).
    static void BuildHudPanel(platform::Transform& page, platform::Transform& safeArea, UIGame& game);

    void OnDestroy() override;
    static void ResetStatics();

private:
    void BuildPanels();
    void CheckSelectedCharacter();

    CharacterSelectionSave* characterSaveData = nullptr;
    static std::vector<Character> characters;
    static bool initialised;
    static CharacterSelectionController* instance;
};
