/*
 * Keeps one live record per skin and ties it to the save, the cards on the HUD and the level's
 * selection stage. Initialise merges the saved records into the database's, checks the chosen
 * skin, then fills the cards, building them first if there are none. Changed records come back
 * through StoreCharacter, and the save object copies the live list when it flushes. That list is
 * static, so it outlives the controller, and a record's index equals its position in it and in the
 * database. BuildHudPanel has to run before Initialise builds cards, because they are placed
 * inside the panel it creates.
 */
#include "player/character_selection_controller.h"

#include <algorithm>

#include "core/save/save_controller.h"
#include "level/level_controller.h"
#include "level/level_save.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/character_database.h"
#include "player/character_panel.h"
#include "player/character_selection_behaviour.h"
#include "player/character_selection_save.h"
#include "player/player_behavior.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

std::vector<Character> CharacterSelectionController::characters;
// True once Restore has filled `characters`. It stays true after the controller is destroyed, so a
// late flush can still copy the list.
bool CharacterSelectionController::initialised = false;
CharacterSelectionController* CharacterSelectionController::instance = nullptr;

TOYSHOP_STATIC_RESET({ CharacterSelectionController::ResetStatics(); });

namespace {
// BuildHudPanel creates the card container under this name and BuildPanels finds it by the same
// name, so both must use the constant.
constexpr const char* CARDS = "Cards";
}

// With `initialised` false again, a flush leaves the saved list as it is until the next
// Initialise.
void CharacterSelectionController::ResetStatics() {
    characters.clear();
    initialised = false;
    instance = nullptr;
}

void CharacterSelectionController::OnDestroy() {
    // Another controller may have taken over `instance` in its own Initialise; destroying the
    // older one must not clear it.
    if (instance != this) return;
    instance = nullptr;
    // The save keeps the last records: the flush reads them until the next start.
}

// Starts from a copy of the database and takes just the unlock flag and the video count from each
// saved entry. A skin missing from the save therefore keeps its database values, and the order of
// the saved entries matters only between duplicates.
std::vector<Character> CharacterSelectionController::Restore(const std::vector<Character>& database,
                                                             const std::vector<Character>& saved,
                                                             std::string& problems) {
    std::vector<Character> live = database;
    // The position becomes the index whatever the database entry held, since StoreCharacter and
    // the save matching both use the index as a position.
    for (std::size_t i = 0; i < live.size(); ++i) live[i].index = static_cast<int>(i);
    problems.clear();
    auto note = [&problems](const std::string& problem) {
        if (!problems.empty()) problems += "; ";
        problems += problem;
    };
    std::vector<bool> seen(live.size(), false);
    for (std::size_t p = 0; p < saved.size(); ++p) {
        const Character& entry = saved[p];
        // With 4 skins, indices 0 to 3 pass, while -1 and 4 are noted and skipped. The check must
        // come before the cast, which would turn -1 into a huge position.
        if (entry.index < 0 || entry.index >= static_cast<int>(live.size())) {
            note("entry " + std::to_string(p) + " names skin " + std::to_string(entry.index) +
                 ", which does not exist");
            continue;
        }
        const auto i = static_cast<std::size_t>(entry.index);
        if (seen[i]) {
            note("skin " + std::to_string(entry.index) + " is listed twice (the first is kept)");
            continue;
        }
        seen[i] = true;
        Character& record = live[i];
        // The save can unlock a skin but not lock one: a skin that is unlocked in the database
        // stays unlocked even if the saved entry says otherwise.
        record.isUnlocked = record.isUnlocked || entry.isUnlocked;
        int watched = entry.adsWatched;
        if (watched < 0) {
            note("skin " + std::to_string(entry.index) + " has " + std::to_string(watched) +
                 " videos watched");
            watched = 0;
        }
        // The count is capped at the price: with a price of 3, a saved 5 becomes 3 and a saved 2
        // stays 2. The cut is made without a note, unlike a negative count. A negative price
        // counts as 0, which keeps the result from falling below 0.
        record.adsWatched = std::min(watched, std::max(record.rewardedAdPrice, 0));
    }
    return live;
}

void CharacterSelectionController::Initialise() {
    instance = this;
    characterSaveData = Velmora::SaveController::GetSaveObject<CharacterSelectionSave>(SAVE_KEY);
    const std::vector<Character> database =
        characterDatabase ? characterDatabase->characters : std::vector<Character>{};
    std::string problems;
    characters = Restore(
        database, characterSaveData ? characterSaveData->savedCharacterItems : std::vector<Character>{},
        problems);
    if (!problems.empty())
        platform::Log::Warning("[Character Selection]: the save's \"" + std::string(SAVE_KEY) +
                               "\" record: " + problems + "; the rest of it is kept");
    initialised = true;
    // Needs the restored records to judge ownership, and settles the level record's choice before
    // the cards are initialised.
    CheckSelectedCharacter();
    // Cards that were supplied beforehand are kept; building is only for an empty list.
    if (charPanels.empty()) BuildPanels();
    // Supplied cards may be more or fewer than the skins, so only matching pairs are initialised.
    // `characters` and `database` have equal length, which makes this bound valid for both.
    const std::size_t count = std::min(charPanels.size(), characters.size());
    for (std::size_t i = 0; i < count; ++i)
        if (charPanels[i]) charPanels[i]->Initialise(characters[i], database[i], this);
}

// The level record's choice must name a skin the player owns: a save from a build with other skins, or
// edited by hand, would otherwise dress the player in a locked skin or in none.
void CharacterSelectionController::CheckSelectedCharacter() {
    LevelSave* level = LevelController::LevelSaveData();
    if (!level || !characterDatabase || characters.empty()) return;
    const int selected = level->selectedChar;
    const bool known = selected >= 0 && selected < static_cast<int>(characters.size());
    // `known` is tested first because it guards both lookups. With 4 skins, a saved choice of 7
    // skips them and goes on to the fallback.
    if (known && characters[static_cast<std::size_t>(selected)].IsOwned(
                     characterDatabase->characters[static_cast<std::size_t>(selected)]))
        return;
    // The first owned skin wins: if 0 and 1 are locked and 2 is owned, the result is 2. Skin 0
    // remains the answer when none is owned.
    int fallback = 0;
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (characters[i].IsOwned(characterDatabase->characters[i])) {
            fallback = static_cast<int>(i);
            break;
        }
    platform::Log::Warning("[Character Selection]: the save's \"level\" record chose skin " +
                           std::to_string(selected) +
                           (known ? ", which is not owned" : ", which does not exist") + "; skin " +
                           std::to_string(fallback) + " is worn instead");
    level->selectedChar = fallback;
    // The player may not exist yet, in which case only the level record changes. One already
    // wearing the fallback is not dressed again.
    if (PlayerBehavior* player = PlayerBehavior::GetBehavior();
        player && player->CurrentCharIndex() != fallback)
        player->SetCharacter(fallback);
}

// Replaces the whole record at its own index, which keeps index and position equal; an index out
// of range is ignored. The save is only marked here, and the new values reach it when
// CharacterSelectionSave::Flush copies the list.
void CharacterSelectionController::StoreCharacter(const Character& record) {
    if (record.index < 0 || record.index >= static_cast<int>(characters.size())) return;
    characters[static_cast<std::size_t>(record.index)] = record;
    Velmora::SaveController::MarkAsSaveIsRequired();
}

void CharacterSelectionController::SetCharacterUI() {
    for (CharacterPanel* panel : charPanels)
        if (panel) panel->SetPrice();
}

void CharacterSelectionController::UncheckAll() {
    for (CharacterPanel* panel : charPanels)
        if (panel) panel->Uncheck();
}

// Looked up afresh on each call, so no pointer to an earlier level's stage is held. The result is
// null without a stage object or without the component on it, and callers must check.
CharacterSelectionBehaviour* CharacterSelectionController::Stage() {
    platform::GameObject* stage = LevelController::CharSelectionObject();
    return stage ? stage->GetComponent<CharacterSelectionBehaviour>() : nullptr;
}

void CharacterSelectionController::CloseCharSelection() {
    if (CharacterSelectionBehaviour* stage = Stage()) stage->CloseCharSelection();
}

// ---- the HUD's skins panel -------------------------------------------------------------------------

namespace {
constexpr float PANEL_WIDTH = 1020.0f;
constexpr float CARD_GAP = 20.0f;
}  // namespace

void CharacterSelectionController::BuildPanels() {
    // Without the HUD page, its panel or the card container, no cards are built and `charPanels`
    // stays empty.
    UIGame* hud = UIController::GamePage();
    platform::Transform* cards =
        hud && hud->characterSelectionPanel ? hud->characterSelectionPanel->transform().Find(CARDS) : nullptr;
    if (!cards) return;
    const int count = static_cast<int>(characters.size());
    if (count == 0) return;
    // Each card takes an equal share of the row, capped at 310. Four skins give 1000 / 4 - 20 =
    // 230; three would give 313.3 and are cut to 310. The early return for a count of 0 protects
    // this division.
    const float width = std::min(310.0f, (PANEL_WIDTH - CARD_GAP) / static_cast<float>(count) - CARD_GAP);
    const float step = width + CARD_GAP;
    for (int i = 0; i < count; ++i) {
        CharacterPanel& panel = CharacterPanel::Build(*cards, i);
        if (auto* rect = panel.GetComponent<platform::RectTransform>()) {
            rect->sizeDelta.x = width;
            // Centres the row on the container: four cards with a step of 250 stand at -375, -125,
            // 125 and 375.
            rect->anchoredPosition.x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * step;
        }
        charPanels.push_back(&panel);
    }
}

void CharacterSelectionController::BuildHudPanel(platform::Transform& page, platform::Transform& safeArea,
                                                 UIGame& game) {
    using platform::UIFactory;
    // Top right, below the currency bar's line and clear of the middle where the tutorial text stands.
    platform::Button& open =
        UIFactory::CreateButton("SkinsButton", safeArea, "button_character_purple", "Skins");
    auto* openRect = open.GetComponent<platform::RectTransform>();
    openRect->SetAnchors({1.0f, 1.0f});
    openRect->pivot = {1.0f, 1.0f};
    openRect->anchoredPosition = {-40.0f, -40.0f};
    openRect->sizeDelta = {200.0f, 110.0f};
    // The handler holds `game` by reference, so the HUD page must live as long as this button.
    open.onClick.Add([&game] { game.EnableCharacterSelection(); });

    // The lower part of the screen: the stage's camera shows the skin above it.
    platform::Image& panel = UIFactory::CreateImage("CharacterSelectionPanel", page, "panel_white",
                                                    platform::Color(1.0f, 1.0f, 1.0f, 0.95f));
    platform::RectTransform& rect = *panel.rectTransform();
    rect.SetAnchors({0.5f, 0.0f});
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, 60.0f};
    rect.sizeDelta = {PANEL_WIDTH + 20.0f, 820.0f};
    platform::Text& title = UIFactory::CreateText("Title", panel.transform(), "Characters", 60);
    title.rectTransform()->SetAnchors({0.5f, 1.0f});
    title.rectTransform()->anchoredPosition = {0.0f, -60.0f};
    title.rectTransform()->sizeDelta = {700.0f, 90.0f};
    title.fontStyle = platform::Text::FontStyle::Bold;
    title.color = platform::Color::FromHex(0x5A3A1A);
    platform::RectTransform& cards = UIFactory::CreateRect(CARDS, panel.transform());
    cards.anchoredPosition = {0.0f, 20.0f};
    cards.sizeDelta = {PANEL_WIDTH, 560.0f};
    platform::Button& close =
        UIFactory::CreateButton("CloseButton", panel.transform(), "button_green", "Done");
    auto* closeRect = close.GetComponent<platform::RectTransform>();
    closeRect->SetAnchors({0.5f, 0.0f});
    closeRect->anchoredPosition = {0.0f, 80.0f};
    closeRect->sizeDelta = {320.0f, 110.0f};
    // The controller is looked up at the click, since none need exist when the panel is built;
    // without one the click does nothing.
    close.onClick.Add([] {
        if (CharacterSelectionController* controller = Instance()) controller->CloseCharSelection();
    });
    game.characterSelectionPanel = &panel.gameObject();
    game.safeZone = &safeArea.gameObject();
    // Starts hidden, but only after `game` has received the pointer through which the panel is
    // reached later.
    panel.gameObject().SetActive(false);
}
