#pragma once

#include <string>
#include <vector>

#include "core/pool/pool.h"
#include "platform/prefab.h"

namespace platform {
class Transform;
}

namespace Velmora {

/// Describes a pool before it exists: what to copy, how many copies to make at initialisation, whether it
/// may grow and where copies are placed. Setters chain: PoolSettings().SetName("Bills").SetSize(0).
class PoolSettings {
public:
    std::string name;
    Pool::PoolType type = Pool::PoolType::Single;
    /// The template of a single pool.
    platform::Prefab singlePoolPrefab;
    /// The weighted templates of a multi pool.
    std::vector<Pool::MultiPoolPrefab> multiPoolPrefabsList;
    /// Copies made per template when the pool is initialised.
    int size = 10;
    /// The pool may grow one copy at a time when nothing is free.
    bool autoSizeIncrement = true;
    /// Where new copies go; null means the scene root.
    platform::Transform* objectsContainer = nullptr;

    PoolSettings() = default;
    /// A single pool.
    PoolSettings(std::string name, platform::Prefab prefab, int size, bool willGrow,
                 platform::Transform* container = nullptr);
    /// A single pool named after its template.
    PoolSettings(platform::Prefab prefab, int size, bool willGrow, platform::Transform* container = nullptr);
    /// A multi pool.
    PoolSettings(std::string name, std::vector<Pool::MultiPoolPrefab> prefabs, int size, bool willGrow,
                 platform::Transform* container = nullptr);
    /// The settings of an existing pool.
    explicit PoolSettings(const Pool& pool);

    PoolSettings& SetName(std::string value);
    PoolSettings& SetType(Pool::PoolType value);
    PoolSettings& SetSinglePoolPrefab(platform::Prefab value);
    PoolSettings& SetMultiPoolPrefabsList(std::vector<Pool::MultiPoolPrefab> value);
    PoolSettings& SetSize(int value);
    PoolSettings& SetAutoSizeIncrement(bool value);
    PoolSettings& SetObjectsContainer(platform::Transform* value);
    /// Back to the defaults of an empty single pool.
    PoolSettings& Reset();
    /// Spreads what the locked weights leave of 100 evenly over the unlocked templates (the first ones
    /// take the remainder), so the weights read as percentages.
    PoolSettings& RecalculateWeights();
};

}  // namespace Velmora
