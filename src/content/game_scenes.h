#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/dravix_settings.h"
#include "content/effects_data.h"
#include "content/level/character_templates.h"
#include "content/player_data.h"
#include "core/data/data_file.h"
#include "core/startup/init_module.h"
#include "ui/player_progress_settings.h"

namespace platform {
class Engine;
}

/// Everything the scenes are built from, read once from the assets folder before the first frame.
struct GameContent {
    std::shared_ptr<Velmora::ProjectInitSettings> initSettings;
    std::string privacyPolicyUrl;
    /// Keys, ad units and addresses of the monetisation component.
    DravixSettings monetisation;
    /// The checked files whose databases hold live state (save links, pools): each build of the game
    /// scene reads fresh databases from them, so a rebuilt scene starts from clean assets.
    std::optional<DataNode> currencies;
    std::optional<DataNode> upgrades;
    std::optional<DataNode> items;
    /// The skins (read-only: the live records are the selection controller's), their looks and the
    /// power-up tuning.
    std::shared_ptr<const PlayerData> player;
    /// Templates only, shared by every build.
    std::vector<EffectsData::FloatingText> floatingTexts;
    std::vector<Velmora::ParticlesController::Particle> particles;
    /// The player's own effects, taken from the particles by name.
    CharacterTemplates::PlayerEffects playerEffects;
    /// The player's level thresholds and rewards.
    PlayerProgressSettings progress;
};

/// Reads and checks the tuning data (start-up, ads, currencies, upgrades, items, floating texts, particles,
/// characters, power-ups, player progress, in this order); throws DataError with the one line to show when
/// anything is wrong.
std::shared_ptr<const GameContent> LoadGameContent(const std::string& assetsDir);

/// Registers the game's scenes in build order: "Loading" (0), "Game" (1), then the level scenes.
void RegisterGameScenes(platform::Engine& engine, std::shared_ptr<const GameContent> content);

/// Opens the loading scene; the start-up sequence runs from there on the following frames.
void StartGame(platform::Engine& engine);
