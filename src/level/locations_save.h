#pragma once

#include <vector>

#include "core/save/record_fields.h"
#include "core/save/save_object.h"
#include "level/zone_save.h"

/// The levels the player has moved on from, under the key "locations": each one's zones as they were left,
/// so nothing bought there is lost, and the money paid so far into the current level's next-location pad.
struct LocationsSave : Velmora::ISaveObject {
    static constexpr const char* SAVE_KEY = "locations";

    /// One level left behind, with its zones as the "level" record held them.
    struct LevelRecord {
        int LevelID = 0;
        std::vector<ZoneSave> ZoneSaves;
        TOYSHOP_RECORD_FIELDS(LevelID, ZoneSaves)
    };

    std::vector<LevelRecord> PastLevels;
    int NextLocationPlacedCurrency = 0;
    TOYSHOP_RECORD_FIELDS(PastLevels, NextLocationPlacedCurrency)

    /// Keeps `zones` as level `levelID`'s record, replacing an older one of that level.
    void Keep(int levelID, std::vector<ZoneSave> zones);
    /// The kept zones of level `levelID`, taken out of the list; empty when the level was never left.
    std::vector<ZoneSave> Take(int levelID);
    /// The kept record of level `levelID`, or null.
    const LevelRecord* Find(int levelID) const;
};
