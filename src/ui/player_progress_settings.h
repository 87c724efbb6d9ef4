#pragma once

#include <vector>

/// Tuning of the player's level, read from "player_progress.json".
struct PlayerProgressSettings {
    /// Tasks done since the start of the game that complete each level (index = level - 1); never falling.
    std::vector<float> perLevelTasks;
    /// Money the level-up panel pays on reaching each level (index = level - 1), before any doubling.
    std::vector<int> cashRewardAmount;
};
