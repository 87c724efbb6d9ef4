#pragma once

#include <string_view>
#include <vector>

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "platform/component.h"
#include "platform/prefab.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Velmora {

/// Registry of the shared pools, found by name. The game scene's manager registers and fills the pools
/// its definitions list (they come from the data templates) when it is initialised; owners add shared
/// pools of their own with AddPool. Most pools are made by their owners and never registered. The
/// registry and the count of copies ever made are process-wide and reset with the engine.
class PoolManager : public platform::Component {
public:
    /// Where the listed pools place their copies when a definition names no container.
    platform::Transform* objectsContainer = nullptr;
    /// The pools defined for the game scene, registered and initialised by Initialise.
    std::vector<PoolSettings> poolsList;

    /// Becomes the instance and registers and initialises every listed pool; nothing when an instance
    /// already exists.
    void Initialise();

    /// The registered pool of that name (initialising the scene's manager first if none did), or none.
    static Pool* GetPoolByName(std::string_view name);
    /// True when a pool of that name is registered.
    static bool PoolExists(std::string_view name);
    /// Creates, registers and initialises a pool; a name already taken is logged and its pool returned.
    static Pool* AddPool(const PoolSettings& settings);
    /// A new copy of `prefab` under `parent` (scene root when null); counts it in SpawnedObjectsAmount.
    static platform::GameObject* SpawnObject(const platform::Prefab& prefab, platform::Transform* parent);
    /// Deactivates every copy of every registered pool and puts it back under its container.
    static void Unload();
    /// Drops destroyed copies from every registered pool.
    static void RemoveAllNullObjects();
    /// Copies made by every pool since the engine started.
    static int SpawnedObjectsAmount();
    /// The initialised manager, or none.
    static PoolManager* Instance();
    /// Registered pools in registration order (for reports).
    static std::vector<const Pool*> Pools();

    void OnDestroy() override;
};

}  // namespace Velmora
