#pragma once

#include <vector>

#include "platform/audio/audio_settings.h"
#include "platform/component.h"

namespace platform {
class AudioSource;
class Transform;
}  // namespace platform

class LevelPlayer;
class Level;
class NextLocationBehaviour;
struct LevelSave;
class Zone;

/// The level's music player: it plays a zone's tune on the gameplay sound the level controller hands it
/// (3 s after start-up), when something in the zone is upgraded.
class Drummer : public platform::Component {
public:
    platform::AudioSource* gameplaySound = nullptr;
    /// One tune per zone id; a zone past the end plays the last.
    std::vector<platform::AudioClip> zoneTunes;

    /// Plays the tune of zone `zoneId` from its start; nothing before the hand-over.
    void PlayZoneTune(int zoneId);
};

/// What the level needs of its tutorial script; the script derives from it.
class LevelTutorial {
public:
    virtual ~LevelTutorial() = default;
    /// Called once the zones and the player are set up.
    virtual void Initialise(Level& level) = 0;
};

/// The root of a level scene: its zones in initialisation order, the spawn points and the spot of the
/// character-selection stand. It reports itself to the level controller on its first frame.
class Level : public platform::Component {
public:
    /// The first is the player's start.
    std::vector<platform::Transform*> spawnPoints;
    Drummer* drummer = nullptr;
    /// The level's tutorial script; may be absent.
    LevelTutorial* levelTutorialBehaviour = nullptr;
    /// Each zone's id equals its index here.
    std::vector<Zone*> zones;
    platform::Transform* charSelectionPoint = nullptr;
    /// The way on to the next level; absent on the last level of the list.
    NextLocationBehaviour* nextLocation = nullptr;

    void Start() override;
    void OnDestroy() override;

    const std::vector<Zone*>& Zones() const { return zones; }
    /// Loads each zone's save (matched by id) and links the zones into the record for later saves.
    void OnLevelLoaded(LevelSave& save);
    /// Initialises the zones in order, prices later zones' hires at 1.5 × the previous zone's, then
    /// starts the tutorial script.
    void InitialisePlayer(LevelPlayer* player);
    /// Every zone's workers take their zone's stats.
    void RecalculateNurses();
    /// The player's start; none when the level has no spawn point.
    platform::Transform* GetSpawnPoint() const;
    platform::Transform* GetCharacterSelectionPoint() const { return charSelectionPoint; }
    /// Collects the zones under the level and numbers them from 0 (a layout tool).
    void PickZones();
};
