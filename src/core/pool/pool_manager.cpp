#include "core/pool/pool_manager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace Velmora {

namespace {
PoolManager* instance = nullptr;
/// name → pool; owns the registered pools.
std::map<std::string, std::unique_ptr<Pool>, std::less<>> poolsDictionary;
/// Registration order of the pools in poolsDictionary.
std::vector<Pool*> registeredPools;
/// Copies made by every pool; part of every copy's name.
int spawnedObjectAmount = 0;
}  // namespace

// Runs after the engine has freed every object, so the pools hold no copies when they go.
TOYSHOP_STATIC_RESET({
    instance = nullptr;
    registeredPools.clear();
    poolsDictionary.clear();
    spawnedObjectAmount = 0;
});

int PoolManager::SpawnedObjectsAmount() {
    return spawnedObjectAmount;
}

PoolManager* PoolManager::Instance() {
    return instance;
}

void PoolManager::Initialise() {
    if (instance) return;
    instance = this;
    for (const PoolSettings& definition : poolsList) {
        const bool fresh = !PoolExists(definition.name);
        Pool* pool = nullptr;
        if (definition.objectsContainer || !objectsContainer) {
            pool = AddPool(definition);
        } else {
            PoolSettings placed(definition);
            placed.objectsContainer = objectsContainer;
            pool = AddPool(placed);
        }
        // Scene-defined pools are the ones not made at run time.
        if (fresh) pool->isRuntimeCreated = false;
    }
}

Pool* PoolManager::GetPoolByName(std::string_view name) {
    if (!instance && platform::Engine::HasCurrent()) {
        // A manager found in the scene is initialised too, or its listed pools would never be registered.
        if (PoolManager* found = platform::Engine::Current().FindObjectOfType<PoolManager>(true))
            found->Initialise();
    }
    auto it = poolsDictionary.find(name);
    return it == poolsDictionary.end() ? nullptr : it->second.get();
}

bool PoolManager::PoolExists(std::string_view name) {
    return poolsDictionary.find(name) != poolsDictionary.end();
}

Pool* PoolManager::AddPool(const PoolSettings& settings) {
    if (auto it = poolsDictionary.find(settings.name); it != poolsDictionary.end()) {
        platform::Log::Error("[Pool manager] Adding a new pool failed. Name \"" + settings.name +
                             "\" already exists.");
        return it->second.get();
    }
    auto pool = std::make_unique<Pool>(settings);
    Pool* created = pool.get();
    poolsDictionary.emplace(settings.name, std::move(pool));
    registeredPools.push_back(created);
    created->Initialize();
    return created;
}

platform::GameObject* PoolManager::SpawnObject(const platform::Prefab& prefab, platform::Transform* parent) {
    if (!platform::Engine::HasCurrent()) {
        platform::Log::Error("[Pool Manager] Cannot copy \"" + prefab.name() + "\": no engine is running");
        return nullptr;
    }
    platform::GameObject& copy = platform::Engine::Current().Instantiate(prefab, parent);
    ++spawnedObjectAmount;
    return &copy;
}

void PoolManager::Unload() {
    for (Pool* pool : registeredPools) pool->ReturnToPoolEverything(true);
}

void PoolManager::RemoveAllNullObjects() {
    for (Pool* pool : registeredPools) pool->DeleteAllNullRefsInSpawnedObjects();
}

std::vector<const Pool*> PoolManager::Pools() {
    return {registeredPools.begin(), registeredPools.end()};
}

void PoolManager::OnDestroy() {
    // The registry stays: pools handed out by name keep working (their copies come back at the scene root).
    if (instance == this) instance = nullptr;
}

}  // namespace Velmora
