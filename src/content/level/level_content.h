#pragma once

#include <map>
#include <string>

#include "content/level/level_scene_layout.h"
#include "level/level_data.h"

class LevelController;

/// The level half of the game's content: reads the level list and every level file at start-up and
/// hands the level controller its scene builder, its templates and the links between the stations and
/// the item, customer and player systems.
class LevelContent {
public:
    /// The level list and the layout of every level in it, by level id.
    struct Data {
        LevelsDatabase database;
        std::map<int, LevelSceneLayout> layouts;
    };

    /// Reads "levels.json" and the layouts it names from `assetsDir`. Throws DataError (naming the file, the
    /// JSON path and the problem) when any of them is missing or wrong.
    static Data Load(const std::string& assetsDir);
    /// Loads the levels as Load does and registers the level scene builder and the content set-up with the
    /// level controller; every level built gets its tutorial script. With `skipTutorial` a game without a
    /// tutorial stage yet starts with the tutorial done. Throws DataError when any file is missing or
    /// wrong, so the game does not start.
    static void Register(const std::string& assetsDir, bool skipTutorial = false);
    /// What the registered set-up does when the level controller initialises: fills the templates and the
    /// level list it was not given, sets the links and, with `skipTutorial`, marks a fresh tutorial done.
    static void Setup(LevelController& controller, bool skipTutorial = false);
};
