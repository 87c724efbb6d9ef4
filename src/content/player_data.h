#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/level/character_templates.h"
#include "player/character_database.h"
#include "player/power_up_settings.h"

class DataNode;

/// The player's tuning: the skins ("characters.json": name, prices, look) and the floor power-ups
/// ("power_ups.json": durations, the briefcase's money).
struct PlayerData {
    std::shared_ptr<CharacterDatabase> characters;
    /// The look of every skin, by index.
    std::vector<CharacterTemplates::Look> looks;
    PowerUpSettings powerUps;

    /// Reads both files from `assetsDir`; throws DataError naming the file, the JSON path and the problem.
    static PlayerData Load(const std::string& assetsDir);
    /// Reads {"characters": [...]} into `data`.
    static void CharactersFromData(const DataNode& root, PlayerData& data);
    static PowerUpSettings PowerUpsFromData(const DataNode& root);
};
