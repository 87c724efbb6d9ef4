#pragma once

#include <string>
#include <vector>

#include "core/pool/pool_object_link.h"
#include "core/pool/pooled_object_settings.h"
#include "platform/math.h"
#include "platform/prefab.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Velmora {

class PoolSettings;

/// Copies of one template (single pool) or of a weighted set of templates (multi pool), reused instead of
/// created and destroyed. A user takes the first copy that is not active and gives it back by simply
/// deactivating it. Copies are made on demand when the pool may grow; a copy destroyed by other code is
/// noticed and, in a single pool, replaced at its place on the next take. Taking is a scan from the
/// start and allocates nothing once the pool has its copies. Main thread only.
class Pool : public IPoolLinkOwner {
public:
    /// One template or a weighted set.
    enum class PoolType { Single = 0, Multi = 1 };

    /// A template of a multi pool with its relative chance.
    struct MultiPoolPrefab {
        platform::Prefab prefab;
        /// Relative chance of being chosen.
        int weight = 0;
        /// Editing aid: RecalculateWeights keeps this weight.
        bool isWeightLocked = false;

        MultiPoolPrefab() = default;
        MultiPoolPrefab(platform::Prefab prefab_, int weight_, bool isWeightLocked_ = false)
            : prefab(std::move(prefab_)), weight(weight_), isWeightLocked(isWeightLocked_) {}
    };

    /// A pool with these settings; no copies are made until Initialize (or the first take).
    explicit Pool(const PoolSettings& settings);
    virtual ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    /// Makes the initial copies, once: `size` of the template, or `size` of every template of a multi pool.
    void Initialize();

    /// The first free copy, activated or left inactive (a multi pool chooses a template by weight).
    platform::GameObject* GetPooledObject(bool activateObject = true);
    /// As GetPooledObject, placed at a world position.
    platform::GameObject* GetPooledObject(const platform::Vector3& position, bool activateObject = true);
    /// As GetPooledObject, but a copy counts as free when it is inactive in the hierarchy.
    platform::GameObject* GetHierarchyPooledObject(bool activateObject = true);
    /// As GetHierarchyPooledObject, placed at a world position.
    platform::GameObject* GetHierarchyPooledObject(const platform::Vector3& position,
                                                   bool activateObject = true);
    /// The first free copy, set up by `settings`; none when exhausted and not allowed to grow.
    platform::GameObject* GetPooledObject(const PooledObjectSettings& settings);
    /// A free copy of template `index` of a multi pool.
    platform::GameObject* GetMultiPooledObjectByIndex(int index, const PooledObjectSettings& settings);

    /// Deactivates every copy; with `resetParrent` also puts each back under the container.
    void ReturnToPoolEverything(bool resetParrent = false);
    /// Destroys every copy and empties the lists; the next take initialises the pool again.
    void Clear();
    /// Drops the entries whose copy was destroyed elsewhere.
    void DeleteAllNullRefsInSpawnedObjects();

    const std::string& Name() const { return name; }
    PoolType Type() const { return type; }
    const platform::Prefab& SinglePoolPrefab() const { return singlePoolPrefab; }
    int MultiPoolPrefabsAmount() const { return static_cast<int>(multiPoolPrefabsList.size()); }
    /// Template `index` of a multi pool with its weight.
    const MultiPoolPrefab& MultiPoolPrefabAt(int index) const { return multiPoolPrefabsList.at(index); }
    const std::vector<MultiPoolPrefab>& MultiPoolPrefabs() const { return multiPoolPrefabsList; }
    int Size() const { return size; }
    bool AutoSizeIncrement() const { return autoSizeIncrement; }
    /// Where new copies are placed; null means the scene root (also once the container was destroyed).
    platform::Transform* ObjectsContainer() const { return objectsContainer; }
    /// True when no pool of this name was registered in PoolManager when this one was made.
    bool IsRuntimeCreated() const { return isRuntimeCreated; }
    bool Inited() const { return inited; }
    /// The copies of a single pool (null where one was destroyed and not yet replaced).
    const std::vector<platform::GameObject*>& PooledObjects() const { return pooledObjects; }
    /// The copies of a multi pool, one list per template.
    const std::vector<std::vector<platform::GameObject*>>& MultiPooledObjects() const {
        return multiPooledObjects;
    }
    /// Number of live copies held.
    int ObjectsCount() const;

protected:
    /// Called for every new copy of a single pool, once it is in `pooledObjects`.
    virtual void InitGenericSingleObject(platform::GameObject& /*object*/) {}
    /// Called for every new copy of template `prefabIndex`, once it is in that template's list.
    virtual void InitGenericMultiObject(int /*prefabIndex*/, platform::GameObject& /*object*/) {}
    /// Called after Clear.
    virtual void OnPoolCleared() {}
    /// Entry `index` of list `listIndex` (-1: the single list) now holds null: its copy was freed.
    virtual void OnEntryReleased(int /*listIndex*/, int /*index*/) {}
    /// Entry `index` of list `listIndex` (-1: the single list) was erased from its list.
    virtual void OnEntryRemoved(int /*listIndex*/, int /*index*/) {}

    /// Taking from a single pool; `takenIndex` receives the copy's index.
    platform::GameObject* GetPooledObjectSingleType(const PooledObjectSettings& settings,
                                                    int* takenIndex = nullptr);
    /// Taking from a multi pool (`prefabIndex` -1: choose by weight); receives the list and index taken.
    platform::GameObject* GetPooledObjectMultiType(const PooledObjectSettings& settings, int prefabIndex,
                                                   int* takenList = nullptr, int* takenIndex = nullptr);

    std::string name;
    PoolType type = PoolType::Single;
    platform::Prefab singlePoolPrefab;
    std::vector<MultiPoolPrefab> multiPoolPrefabsList;
    int size = 10;
    bool autoSizeIncrement = true;
    platform::Transform* objectsContainer = nullptr;
    bool isRuntimeCreated = false;
    bool inited = false;
    std::vector<platform::GameObject*> pooledObjects;
    std::vector<std::vector<platform::GameObject*>> multiPooledObjects;

private:
    friend class PoolManager;

    void OnLinkedObjectReleased(platform::GameObject& object) override;
    /// Spawns, names, links and deactivates a copy of `prefab`; null without a running engine.
    platform::GameObject* CreateCopy(const platform::Prefab& prefab, const char* nameAddition);
    platform::GameObject* AddObjectToPoolSingleType(const char* nameAddition);
    platform::GameObject* AddObjectToPoolMultiType(int prefabIndex, const char* nameAddition);
    bool IsFree(const platform::GameObject& object, const PooledObjectSettings& settings) const;
    void SetupPooledObject(platform::GameObject& object, const PooledObjectSettings& settings) const;
    int ChoosePrefabIndex() const;
    void UnwatchAll();

    /// The container's link, held directly: the container may be the object whose freeing destroys us.
    PoolObjectLink* containerLink_ = nullptr;
};

}  // namespace Velmora
