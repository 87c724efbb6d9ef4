/*
 * Turns the parsed level tuning into PlayerProgressSettings and refuses the whole file at the
 * first bad entry. Load only opens the file and passes its root to FromData, which fills two lists
 * of equal length, so one index serves both a level's threshold and its reward.
 */
#include "content/player_progress_data.h"

#include "core/data/data_file.h"

PlayerProgressSettings PlayerProgressData::FromData(const DataNode& root) {
    if (!root.IsObject()) root.Fail("expected an object");
    PlayerProgressSettings settings;
    const DataNode tasks = root["perLevelTasks"];
    if (!tasks.IsArray() || tasks.size() == 0) tasks.Fail("expected a list of at least one threshold");
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const float threshold = tasks[i].AsFloat({0.0f, 1e6f});
        // A threshold at or below the one before could never be reached by counting up from it.
        if (threshold <= 0.0f) tasks[i].Fail("must be above 0");
        if (!settings.perLevelTasks.empty() && threshold <= settings.perLevelTasks.back())
            tasks[i].Fail("must be above the threshold before it");
        settings.perLevelTasks.push_back(threshold);
    }
    const DataNode rewards = root["cashRewardAmount"];
    // Both lengths must match exactly: thresholds [10, 25] need two rewards, and a third would be
    // refused as well.
    if (!rewards.IsArray() || rewards.size() != tasks.size())
        rewards.Fail("expected one reward per level (" + std::to_string(tasks.size()) + ")");
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        settings.cashRewardAmount.push_back(rewards[i].AsInt(DataLimits::MONEY));
    }
    return settings;
}

PlayerProgressSettings PlayerProgressData::Load(const std::string& assetsDir) {
    return FromData(LoadDataFile(assetsDir, "player_progress.json"));
}
