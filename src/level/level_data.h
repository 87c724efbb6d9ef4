#pragma once

#include <string>
#include <vector>

#include "platform/prefab.h"

class DataNode;

/// One playable level: its id and the name of the scene that holds its layout.
struct LevelData {
    int id = 0;
    std::string levelName;
};

/// The list of levels, read from levels.json.
struct LevelsDatabase {
    std::vector<LevelData> levels;

    /// The entry at `index` when it exists, otherwise a uniformly random one; none when the list is empty.
    const LevelData* GetLevelByIndex(int index) const;
    /// Reads {"levels": [{"id": 0, "levelName": "Level_0"}, ...]}; throws DataError naming the bad value.
    static LevelsDatabase FromData(const DataNode& node);
};

/// The model catalogue: the looks of customers and VIP customers and the player's character models.
struct AnimalsDatabase {
    std::vector<platform::Prefab> customerModels;
    std::vector<platform::Prefab> vipModels;
    std::vector<platform::Prefab> playerGraphicsModels;
};
