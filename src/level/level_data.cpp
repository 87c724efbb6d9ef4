/*
 * Reads the level list from its data node and looks entries up by their position in that list, not
 * by LevelData::id.
 */
#include "level/level_data.h"

#include "core/data/data_file.h"
#include "platform/random.h"

const LevelData* LevelsDatabase::GetLevelByIndex(int index) const {
    if (levels.empty()) return nullptr;
    // With three levels, 0 to 2 give that entry, while -1 or 3 falls through to the random pick.
    // The pointer leads into the vector, so it holds only until the list changes.
    if (index >= 0 && index < static_cast<int>(levels.size()))
        return &levels[static_cast<std::size_t>(index)];
    return &levels[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(levels.size())))];
}

LevelsDatabase LevelsDatabase::FromData(const DataNode& node) {
    LevelsDatabase database;
    const DataNode list = node["levels"];
    if (!list.IsArray()) list.Fail("expected an array of levels");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode entry = list[i];
        LevelData level;
        level.id = entry.Int("id", {0, 1000});
        level.levelName = entry.String("levelName");
        if (level.levelName.empty()) entry["levelName"].Fail("the level's scene name is empty");
        database.levels.push_back(std::move(level));
    }
    return database;
}
