#pragma once

#include "content/level/level_scene_layout.h"

namespace platform {
class Engine;
}

class Level;

/// Turns a level file into the level scene: the level root with its zones, each zone's floor, walls,
/// door, barriers and stations built from their templates, and every reference the zones, racks,
/// counters, queues and spawners expect wired between them.
class LevelSceneBuilder {
public:
    /// Builds `layout` into the current scene; the Level reports itself on its first frame.
    static Level& Build(platform::Engine& engine, const LevelSceneLayout& layout);
};
