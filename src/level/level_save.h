#pragma once

#include <vector>

#include "core/save/record_fields.h"
#include "core/save/save_object.h"
#include "level/zone_save.h"
#include "tutorial/tutorial_stage.h"

class Zone;

/// The level record, under the key "level": the current level, every zone's state, and the player
/// values that outlive a level.
struct LevelSave : Velmora::ISaveObject {
    int CurrentLevelID = 0;
    std::vector<ZoneSave> ZoneSaves;
    TutorialStage SavedTutorialStage = TutorialStage::None;
    bool isHoverBoardPermaUnlocked = false;
    int selectedChar = 0;
    TOYSHOP_RECORD_FIELDS(CurrentLevelID, ZoneSaves, SavedTutorialStage, isHoverBoardPermaUnlocked,
                          selectedChar)

    /// The current level's zones, linked once the level has loaded the record (not saved).
    std::vector<Zone*> activeZones;
    /// Zone records of the save that no zone of this level took (an id it does not have, or one that came
    /// twice): written back as they were read, so a save of other level data keeps them (not saved apart).
    std::vector<ZoneSave> unknownZoneSaves;

    /// Copies the zones, the tutorial stage and the player values in before a write.
    void Flush() override;
    /// Takes a last copy of the linked zones and forgets them (the level scene is going away).
    void UnlinkZones();
};
