#pragma once

#include <string>

#include "ui/player_progress_settings.h"

class DataNode;

/// Reads the player's level tuning ("player_progress.json": task thresholds and level rewards).
struct PlayerProgressData {
    /// Reads the file from `assetsDir`; throws DataError naming the file, the JSON path and the problem.
    static PlayerProgressSettings Load(const std::string& assetsDir);
    /// Reads {"perLevelTasks": [...], "cashRewardAmount": [...]}: one entry of each per level, thresholds
    /// above 0 and never falling, rewards not below 0.
    static PlayerProgressSettings FromData(const DataNode& root);
};
