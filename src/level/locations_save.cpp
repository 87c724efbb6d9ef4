/*
 * Stores zone records per level id, with at most one record for a level after Keep.
 */
#include "level/locations_save.h"

#include <algorithm>
#include <utility>

void LocationsSave::Keep(int levelID, std::vector<ZoneSave> zones) {
    // Dropping the old record first lets Take and Find stop at the first match.
    std::erase_if(PastLevels, [levelID](const LevelRecord& record) { return record.LevelID == levelID; });
    PastLevels.push_back({levelID, std::move(zones)});
}

std::vector<ZoneSave> LocationsSave::Take(int levelID) {
    auto it = std::find_if(PastLevels.begin(), PastLevels.end(),
                           [levelID](const LevelRecord& record) { return record.LevelID == levelID; });
    if (it == PastLevels.end()) return {};
    // Moved out before the erase, which destroys the record.
    std::vector<ZoneSave> zones = std::move(it->ZoneSaves);
    PastLevels.erase(it);
    return zones;
}

const LocationsSave::LevelRecord* LocationsSave::Find(int levelID) const {
    auto it = std::find_if(PastLevels.begin(), PastLevels.end(),
                           [levelID](const LevelRecord& record) { return record.LevelID == levelID; });
    // The pointer holds only until Keep or Take changes the list.
    return it == PastLevels.end() ? nullptr : &*it;
}
