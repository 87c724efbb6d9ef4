/*
 * Builds and edits the description from which a pool is made. Constructors fill the fields for a
 * single or a multi pool, or copy them from an existing one. Setters change one field and return
 * the object itself, so calls can be chained in any order, and none of them checks its value.
 * RecalculateWeights works on whatever template list is set at that moment, so it belongs after
 * the list and its locks are in place.
 */
#include "core/pool/pool_settings.h"

#include <algorithm>
#include <utility>

namespace Velmora {

PoolSettings::PoolSettings(std::string name_, platform::Prefab prefab, int size_, bool willGrow,
                           platform::Transform* container)
    : name(std::move(name_)),
      type(Pool::PoolType::Single),
      singlePoolPrefab(std::move(prefab)),
      size(size_),
      autoSizeIncrement(willGrow),
      objectsContainer(container) {}

// The prefab is passed on as a copy, not moved: arguments are evaluated in no fixed order, so a
// move could empty it before its name is read.
PoolSettings::PoolSettings(platform::Prefab prefab, int size_, bool willGrow, platform::Transform* container)
    : PoolSettings(prefab.name(), prefab, size_, willGrow, container) {}

PoolSettings::PoolSettings(std::string name_, std::vector<Pool::MultiPoolPrefab> prefabs, int size_,
                           bool willGrow, platform::Transform* container)
    : name(std::move(name_)),
      type(Pool::PoolType::Multi),
      multiPoolPrefabsList(std::move(prefabs)),
      size(size_),
      autoSizeIncrement(willGrow),
      objectsContainer(container) {}

PoolSettings::PoolSettings(const Pool& pool)
    : name(pool.Name()),
      type(pool.Type()),
      singlePoolPrefab(pool.SinglePoolPrefab()),
      multiPoolPrefabsList(pool.MultiPoolPrefabs()),
      size(pool.Size()),
      autoSizeIncrement(pool.AutoSizeIncrement()),
      objectsContainer(pool.ObjectsContainer()) {}

PoolSettings& PoolSettings::SetName(std::string value) {
    name = std::move(value);
    return *this;
}

PoolSettings& PoolSettings::SetType(Pool::PoolType value) {
    type = value;
    return *this;
}

PoolSettings& PoolSettings::SetSinglePoolPrefab(platform::Prefab value) {
    singlePoolPrefab = std::move(value);
    return *this;
}

PoolSettings& PoolSettings::SetMultiPoolPrefabsList(std::vector<Pool::MultiPoolPrefab> value) {
    multiPoolPrefabsList = std::move(value);
    return *this;
}

PoolSettings& PoolSettings::SetSize(int value) {
    size = value;
    return *this;
}

PoolSettings& PoolSettings::SetAutoSizeIncrement(bool value) {
    autoSizeIncrement = value;
    return *this;
}

PoolSettings& PoolSettings::SetObjectsContainer(platform::Transform* value) {
    objectsContainer = value;
    return *this;
}

PoolSettings& PoolSettings::Reset() {
    *this = PoolSettings();
    return *this;
}

// Example: one template locked at 30 and three unlocked leave 70, so the share is 23 with
// remainder 1, and the unlocked ones get 24, 23 and 23.
PoolSettings& PoolSettings::RecalculateWeights() {
    constexpr int TOTAL_WEIGHT = 100;
    int locked = 0;
    int unlockedCount = 0;
    for (const Pool::MultiPoolPrefab& entry : multiPoolPrefabsList) {
        if (entry.isWeightLocked)
            locked += entry.weight;
        else
            ++unlockedCount;
    }
    // With an empty list or only locked templates there is nothing to spread, and the division
    // below would be by zero. Locked weights stay as they are, even when they do not add up to
    // 100.
    if (unlockedCount == 0) return *this;
    // Locked weights above 100 leave nothing, so the unlocked templates get 0 rather than a
    // negative weight.
    const int left = std::max(0, TOTAL_WEIGHT - locked);
    const int share = left / unlockedCount;
    int remainder = left % unlockedCount;
    for (Pool::MultiPoolPrefab& entry : multiPoolPrefabsList) {
        if (entry.isWeightLocked) continue;
        entry.weight = share + (remainder > 0 ? 1 : 0);
        if (remainder > 0) --remainder;
    }
    return *this;
}

}  // namespace Velmora
