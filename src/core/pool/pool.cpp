/*
 * Lends out prefab copies by their active state: a copy that is switched off can be taken, and
 * switching it off again gives it back. A take initialises the pool if needed, scans a list from
 * its start and, when nothing is free and growth is allowed, appends a new copy. Copies and
 * container carry a PoolObjectLink naming the pool as an owner, so a freed object becomes a null
 * entry instead of a dangling pointer. The virtual hooks report changes to the lists, which lets
 * PoolGeneric keep its components index for index with the copies.
 */
#include "core/pool/pool.h"

#include <algorithm>
#include <string>

#include "core/pool/pool_manager.h"
#include "core/pool/pool_settings.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"

namespace Velmora {

namespace {
// Copies made while initialising or replacing a destroyed one, and copies made by growth.
constexpr const char* INIT_ADDITION = " ";
constexpr const char* GROWTH_ADDITION = " e";

// An entry is gone in two ways: null once its object was freed, or non-null but marked destroyed.
// The second kind still carries a link, so callers unwatch it before dropping the pointer.
bool IsGone(const platform::GameObject* object) {
    return object == nullptr || object->destroyed();
}
}  // namespace

// AddPool registers a name only after construction, so isRuntimeCreated starts true there;
// PoolManager::Initialise then sets it to false for the pools it newly registers.
Pool::Pool(const PoolSettings& settings)
    : name(settings.name),
      type(settings.type),
      singlePoolPrefab(settings.singlePoolPrefab),
      multiPoolPrefabsList(settings.multiPoolPrefabsList),
      size(settings.size),
      autoSizeIncrement(settings.autoSizeIncrement),
      objectsContainer(settings.objectsContainer),
      isRuntimeCreated(!PoolManager::PoolExists(settings.name)) {
    // A container destroyed with its scene must not leave a dangling parent for the next copy.
    if (objectsContainer) containerLink_ = &PoolObjectLink::Watch(objectsContainer->gameObject(), *this);
}

// The copies are not destroyed here, only unlinked: their links hold a raw pointer to this pool
// and would call it after its death.
Pool::~Pool() {
    UnwatchAll();
}

void Pool::UnwatchAll() {
    for (platform::GameObject* object : pooledObjects)
        if (object) PoolObjectLink::Unwatch(*object, *this);
    for (const auto& list : multiPooledObjects)
        for (platform::GameObject* object : list)
            if (object) PoolObjectLink::Unwatch(*object, *this);
    if (containerLink_) containerLink_->RemoveOwner(*this);
    containerLink_ = nullptr;
}

// A single pool without a template leaves `inited` false, so each later take tries and logs again.
// A multi pool ends up initialised even when templates are missing.
void Pool::Initialize() {
    if (inited) return;
    // A negative size counts as 0; cast unclamped to size_t, it would ask reserve for a huge
    // amount.
    const int count = std::max(0, size);
    if (type == PoolType::Single) {
        if (!singlePoolPrefab.valid()) {
            platform::Log::Error("[Pool Manager] There's no template attached to pool: \"" + name + "\"");
            return;
        }
        pooledObjects.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) AddObjectToPoolSingleType(INIT_ADDITION);
    } else {
        multiPooledObjects.clear();
        multiPooledObjects.reserve(multiPoolPrefabsList.size());
        for (int i = 0; i < static_cast<int>(multiPoolPrefabsList.size()); ++i) {
            // Added before the template check so that list index and template index stay equal:
            // with templates A, missing, C, the copies of C are in list 2 and list 1 stays empty.
            multiPooledObjects.emplace_back();
            if (!multiPoolPrefabsList[static_cast<std::size_t>(i)].prefab.valid()) {
                platform::Log::Error("[Pool Manager] There's no template attached to multi pool: \"" + name +
                                     "\" at index " + std::to_string(i));
                continue;
            }
            multiPooledObjects.back().reserve(static_cast<std::size_t>(count));
            for (int j = 0; j < count; ++j) AddObjectToPoolMultiType(i, INIT_ADDITION);
        }
    }
    inited = true;
}

platform::GameObject* Pool::GetPooledObject(bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, false));
}

platform::GameObject* Pool::GetPooledObject(const platform::Vector3& position, bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, false).SetPosition(position));
}

platform::GameObject* Pool::GetHierarchyPooledObject(bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, true));
}

platform::GameObject* Pool::GetHierarchyPooledObject(const platform::Vector3& position, bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, true).SetPosition(position));
}

platform::GameObject* Pool::GetPooledObject(const PooledObjectSettings& settings) {
    if (type == PoolType::Single) return GetPooledObjectSingleType(settings);
    return GetPooledObjectMultiType(settings, -1);
}

// The range is checked here because GetPooledObjectMultiType reads a negative index as a request
// to choose by weight.
platform::GameObject* Pool::GetMultiPooledObjectByIndex(int index, const PooledObjectSettings& settings) {
    if (type != PoolType::Multi) {
        platform::Log::Error("[Pool Manager] Pool \"" + name +
                             "\" is not a multi pool; no template index to take");
        return nullptr;
    }
    if (index < 0 || index >= MultiPoolPrefabsAmount()) {
        platform::Log::Error("[Pool Manager] Template index " + std::to_string(index) +
                             " is out of range at pool: \"" + name + "\"");
        return nullptr;
    }
    return GetPooledObjectMultiType(settings, index);
}

// Unlike the multi pool's scan, this one refills a gone entry on the way. The new copy is inactive
// and therefore free, so it is the one handed out, under the old index.
platform::GameObject* Pool::GetPooledObjectSingleType(const PooledObjectSettings& settings, int* takenIndex) {
    if (!inited) Initialize();
    if (!inited) return nullptr;  // no template: logged by Initialize, retried on the next take

    for (std::size_t i = 0; i < pooledObjects.size(); ++i) {
        if (IsGone(pooledObjects[i])) {
            if (pooledObjects[i]) PoolObjectLink::Unwatch(*pooledObjects[i], *this);
            platform::GameObject* copy = CreateCopy(singlePoolPrefab, INIT_ADDITION);
            pooledObjects[i] = copy;
            if (!copy) return nullptr;
            // Must follow the store into the slot: PoolGeneric finds the index by searching
            // pooledObjects for this copy.
            InitGenericSingleObject(*copy);
        }
        platform::GameObject& object = *pooledObjects[i];
        if (IsFree(object, settings)) {
            SetupPooledObject(object, settings);
            if (takenIndex) *takenIndex = static_cast<int>(i);
            return &object;
        }
    }
    if (!autoSizeIncrement) return nullptr;
    platform::GameObject* copy = AddObjectToPoolSingleType(GROWTH_ADDITION);
    if (!copy) return nullptr;
    SetupPooledObject(*copy, settings);
    if (takenIndex) *takenIndex = static_cast<int>(pooledObjects.size()) - 1;
    return copy;
}

platform::GameObject* Pool::GetPooledObjectMultiType(const PooledObjectSettings& settings, int prefabIndex,
                                                     int* takenList, int* takenIndex) {
    if (!inited) Initialize();
    if (multiPooledObjects.empty()) return nullptr;  // a multi pool without templates hands out nothing

    // The template is settled once per take. If all its copies are in use, the others are not
    // tried: the chosen list grows or the take returns null.
    const int chosen = prefabIndex >= 0 ? prefabIndex : ChoosePrefabIndex();
    if (chosen < 0 || chosen >= static_cast<int>(multiPooledObjects.size())) return nullptr;
    std::vector<platform::GameObject*>& list = multiPooledObjects[static_cast<std::size_t>(chosen)];

    // Destroyed copies are skipped here, not replaced; growth makes up for them.
    for (std::size_t i = 0; i < list.size(); ++i) {
        platform::GameObject* object = list[i];
        if (IsGone(object) || !IsFree(*object, settings)) continue;
        SetupPooledObject(*object, settings);
        if (takenList) *takenList = chosen;
        if (takenIndex) *takenIndex = static_cast<int>(i);
        return object;
    }
    if (!autoSizeIncrement) return nullptr;
    platform::GameObject* copy = AddObjectToPoolMultiType(chosen, GROWTH_ADDITION);
    if (!copy) return nullptr;
    SetupPooledObject(*copy, settings);
    if (takenList) *takenList = chosen;
    if (takenIndex) *takenIndex = static_cast<int>(list.size()) - 1;
    return copy;
}

// Walks the running sum of weights until it reaches r. With weights 50, 30, 20, r is 1 to 100: 50
// gives index 0, 51 gives index 1 (sum 80) and 81 gives index 2. An entry of weight 0 adds nothing
// to the sum and so is not chosen.
int Pool::ChoosePrefabIndex() const {
    int total = 0;
    for (const MultiPoolPrefab& entry : multiPoolPrefabsList) total += entry.weight;
    // Uniform over 1..total inclusive; the int range excludes its upper bound.
    const int r = platform::Random::Range(1, total + 1);
    int sum = 0;
    for (std::size_t i = 0; i < multiPoolPrefabsList.size(); ++i) {
        sum += multiPoolPrefabsList[i].weight;
        if (sum >= r) return static_cast<int>(i);
    }
    platform::Log::Error("[Pool Manager] Random value(" + std::to_string(r) +
                         ") is out of weights sum range at pool: \"" + name + "\"");
    return 0;
}

// The two tests differ for a copy that is itself switched on under an inactive parent: it is free
// by hierarchy but taken by its own flag.
bool Pool::IsFree(const platform::GameObject& object, const PooledObjectSettings& settings) const {
    return settings.useActiveOnHierarchy ? !object.activeInHierarchy() : !object.activeSelf();
}

// The parent goes first because the local values are relative to it. Where several settings
// address the same property, the later call wins: local position over world position, and
// `rotation` over both Euler forms.
void Pool::SetupPooledObject(platform::GameObject& object, const PooledObjectSettings& settings) const {
    platform::Transform& t = object.transform();
    if (settings.applyParent) t.SetParent(settings.parent);
    if (settings.applyPosition) t.SetPosition(settings.position);
    if (settings.applyLocalPosition) t.SetLocalPosition(settings.localPosition);
    if (settings.applyEulerRotation) t.SetEulerAngles(settings.eulerRotation);
    if (settings.applyLocalEulerRotation) t.SetLocalEulerAngles(settings.localEulerRotation);
    if (settings.applyRotation) t.SetRotation(settings.rotation);
    if (settings.applyLocalScale) t.SetLocalScale(settings.localScale);
    // Last, so code run by activation sees the object already placed. A copy handed out inactive
    // still counts as free, and the next take can return it again unless the caller activates it.
    object.SetActive(settings.activate);
}

platform::GameObject* Pool::CreateCopy(const platform::Prefab& prefab, const char* nameAddition) {
    platform::GameObject* copy = PoolManager::SpawnObject(prefab, objectsContainer);
    if (!copy) return nullptr;
    // SpawnObject has already counted this copy, so the first one gets number 1. For a copy named
    // Ball that is the 12th spawned, the result is "Ball 12", or "Ball e12" when made by growth.
    copy->SetName(copy->name() + nameAddition + std::to_string(PoolManager::SpawnedObjectsAmount()));
    PoolObjectLink::Watch(*copy, *this);
    copy->SetActive(false);
    return copy;
}

platform::GameObject* Pool::AddObjectToPoolSingleType(const char* nameAddition) {
    platform::GameObject* copy = CreateCopy(singlePoolPrefab, nameAddition);
    if (!copy) return nullptr;
    pooledObjects.push_back(copy);
    InitGenericSingleObject(*copy);
    return copy;
}

// Needs an index within multiPoolPrefabsList and a list already made for it by Initialize.
platform::GameObject* Pool::AddObjectToPoolMultiType(int prefabIndex, const char* nameAddition) {
    const MultiPoolPrefab& entry = multiPoolPrefabsList[static_cast<std::size_t>(prefabIndex)];
    if (!entry.prefab.valid()) return nullptr;  // logged when the pool was initialised
    platform::GameObject* copy = CreateCopy(entry.prefab, nameAddition);
    if (!copy) return nullptr;
    multiPooledObjects[static_cast<std::size_t>(prefabIndex)].push_back(copy);
    // Has to come straight after the push: PoolGeneric writes the component to the last entry of
    // the list.
    InitGenericMultiObject(prefabIndex, *copy);
    return copy;
}

void Pool::ReturnToPoolEverything(bool resetParrent) {
    auto giveBack = [&](platform::GameObject* object) {
        if (IsGone(object)) return;
        // A null container puts the copy at the scene root.
        if (resetParrent) object->transform().SetParent(objectsContainer);
        object->SetActive(false);
    };
    // Index loops: an OnDisable may take from this pool again.
    for (std::size_t i = 0; i < pooledObjects.size(); ++i) giveBack(pooledObjects[i]);
    for (std::size_t l = 0; l < multiPooledObjects.size(); ++l)
        for (std::size_t i = 0; i < multiPooledObjects[l].size(); ++i) giveBack(multiPooledObjects[l][i]);
}

void Pool::Clear() {
    auto destroy = [&](platform::GameObject* object) {
        if (!object) return;
        // Unlinked before destruction, so the pool is not told of the release of a copy it has
        // already let go.
        PoolObjectLink::Unwatch(*object, *this);
        if (!object->destroyed()) object->engine().Destroy(*object);
    };
    std::vector<platform::GameObject*> single;
    // Emptied before anything is destroyed, so code that runs during destruction does not find
    // dying copies in the pool.
    single.swap(pooledObjects);
    std::vector<std::vector<platform::GameObject*>> multi;
    multi.swap(multiPooledObjects);
    for (platform::GameObject* object : single) destroy(object);
    for (const auto& list : multi)
        for (platform::GameObject* object : list) destroy(object);
    // A cleared pool is back where it was before Initialize, so a multi pool never indexes a missing list.
    inited = false;
    OnPoolCleared();
}

void Pool::DeleteAllNullRefsInSpawnedObjects() {
    // Runs backwards so that an erase moves only entries already visited: of four entries with 1
    // and 3 gone, 3 goes first and index 1 is still right.
    for (int i = static_cast<int>(pooledObjects.size()) - 1; i >= 0; --i) {
        platform::GameObject*& object = pooledObjects[static_cast<std::size_t>(i)];
        if (!IsGone(object)) continue;
        if (object) PoolObjectLink::Unwatch(*object, *this);
        pooledObjects.erase(pooledObjects.begin() + i);
        OnEntryRemoved(-1, i);
    }
    for (int l = 0; l < static_cast<int>(multiPooledObjects.size()); ++l) {
        auto& list = multiPooledObjects[static_cast<std::size_t>(l)];
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            platform::GameObject*& object = list[static_cast<std::size_t>(i)];
            if (!IsGone(object)) continue;
            if (object) PoolObjectLink::Unwatch(*object, *this);
            list.erase(list.begin() + i);
            // Reports the index held before the erase; PoolGeneric erases the same position. The
            // outer list stays even when empty, since its place stands for the template.
            OnEntryRemoved(l, i);
        }
    }
}

// Counts lent and free copies alike, and can be lower than the list sizes while gone entries
// remain.
int Pool::ObjectsCount() const {
    int count = 0;
    for (const platform::GameObject* object : pooledObjects)
        if (!IsGone(object)) ++count;
    for (const auto& list : multiPooledObjects)
        for (const platform::GameObject* object : list)
            if (!IsGone(object)) ++count;
    return count;
}

// Called from the link's destructor. Entries are set to null rather than erased, so the indices of
// the other copies hold.
void Pool::OnLinkedObjectReleased(platform::GameObject& object) {
    if (objectsContainer && &objectsContainer->gameObject() == &object) {
        objectsContainer = nullptr;
        // This link is the one being destroyed, so UnwatchAll must not reach it later.
        containerLink_ = nullptr;
    }
    for (std::size_t i = 0; i < pooledObjects.size(); ++i)
        if (pooledObjects[i] == &object) {
            pooledObjects[i] = nullptr;
            OnEntryReleased(-1, static_cast<int>(i));
        }
    for (std::size_t l = 0; l < multiPooledObjects.size(); ++l)
        for (std::size_t i = 0; i < multiPooledObjects[l].size(); ++i)
            if (multiPooledObjects[l][i] == &object) {
                multiPooledObjects[l][i] = nullptr;
                OnEntryReleased(static_cast<int>(l), static_cast<int>(i));
            }
}

}  // namespace Velmora
