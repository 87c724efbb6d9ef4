/*
 * Ties a level's zones to the save record, the player and the music. Start reports the level to
 * the controller, which calls OnLevelLoaded before InitialisePlayer, so saved state is in the
 * zones before they are initialised. Ids numbered by PickZones match records to zones.
 */
#include "level/level.h"

#include <algorithm>
#include <set>
#include <string>

#include "level/level_controller.h"
#include "level/level_save.h"
#include "level/zone.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/log.h"

void Level::Start() {
    LevelController::OnLevelCreated(*this);
}

void Level::OnDestroy() {
    // Unlinks only a record that still holds this level's own list, so links made by another level
    // survive.
    if (LevelSave* save = LevelController::LevelSaveData();
        save && !save->activeZones.empty() && save->activeZones == zones)
        save->UnlinkZones();
    LevelController::OnLevelDestroyed(*this);
}

void Level::OnLevelLoaded(LevelSave& save) {
    save.unknownZoneSaves.clear();
    std::set<int> loaded;
    for (const ZoneSave& zoneSave : save.ZoneSaves) {
        Zone* match = nullptr;
        for (Zone* zone : zones)
            if (zone && zone->id == zoneSave.id) match = zone;
        // An id enters the set only when a zone matches, so a second record with that id is set
        // aside.
        if (match && loaded.insert(zoneSave.id).second) {
            match->Load(zoneSave);
            continue;
        }
        platform::Log::Warning(
            "[Level]: save: the zone record with id " + std::to_string(zoneSave.id) +
            (match ? " comes twice; the first is used" : " matches no zone of this level") +
            " and this one is kept as it is");
        save.unknownZoneSaves.push_back(zoneSave);
    }
    save.activeZones = zones;
}

void Level::InitialisePlayer(LevelPlayer* player) {
    for (Zone* zone : zones)
        if (zone) zone->Initialise(player);
    // Runs in ascending order because prices compound: 100 gives 150, then 225, then 337 (337.5
    // truncated). A null zone breaks the chain, and the zone after it keeps its own prices.
    for (std::size_t i = 1; i < zones.size(); ++i) {
        if (!zones[i] || !zones[i - 1]) continue;
        auto& offers = zones[i]->nurseZoneSettings.nurseSettings;
        const auto& previous = zones[i - 1]->nurseZoneSettings.nurseSettings;
        for (std::size_t j = 0; j < offers.size() && j < previous.size(); ++j)
            offers[j].price = static_cast<int>(1.5 * static_cast<double>(previous[j].price));
    }
    if (levelTutorialBehaviour) levelTutorialBehaviour->Initialise(*this);
}

void Level::RecalculateNurses() {
    for (Zone* zone : zones)
        if (zone) zone->RecalculateNurses();
}

platform::Transform* Level::GetSpawnPoint() const {
    return spawnPoints.empty() ? nullptr : spawnPoints.front();
}

void Level::PickZones() {
    zones = gameObject().GetComponentsInChildren<Zone>(true);
    for (std::size_t i = 0; i < zones.size(); ++i) zones[i]->id = static_cast<int>(i);
}

void Drummer::PlayZoneTune(int zoneId) {
    if (!gameplaySound || zoneTunes.empty()) return;
    // Negative ids play the first tune; with three tunes, id 5 plays index 2.
    const std::size_t tune = std::min(static_cast<std::size_t>(std::max(zoneId, 0)), zoneTunes.size() - 1);
    gameplaySound->clip = zoneTunes[tune];
    gameplaySound->Play();
}
