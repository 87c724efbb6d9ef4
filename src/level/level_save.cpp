#include "level/level_save.h"

#include "level/level_controller.h"
#include "level/level_player.h"
#include "level/zone.h"
#include "tutorial/tutorial_stage.h"

void LevelSave::Flush() {
    // Before the level scene has linked its zones there is nothing newer than what was loaded: keep it.
    if (!activeZones.empty()) {
        std::vector<ZoneSave> zones;
        zones.reserve(activeZones.size());
        for (const Zone* zone : activeZones)
            if (zone) zones.push_back(zone->Save());
        zones.insert(zones.end(), unknownZoneSaves.begin(), unknownZoneSaves.end());
        ZoneSaves = std::move(zones);
    }
    SavedTutorialStage = TutorialProgress::Current();
    if (const LevelPlayer* player = LevelController::Player()) {
        isHoverBoardPermaUnlocked = player->IsHoverBoardPermaUnlocked();
        selectedChar = player->SelectedCharacter();
    }
}

void LevelSave::UnlinkZones() {
    Flush();
    activeZones.clear();
}
