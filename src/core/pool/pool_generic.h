#pragma once

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/pool/pool.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace Velmora {

/// A pool that keeps, beside every copy, its component of type T and hands out components instead of
/// objects. A copy whose template lacks T is logged when it is made and handed out as none.
template <typename T>
class PoolGeneric : public Pool {
public:
    using Pool::Pool;

    /// The component of the first free copy, activated or left inactive.
    T* GetPooledComponent(bool activateObject = true) {
        return GetPooledComponent(PooledObjectSettings(activateObject, false));
    }
    /// As GetPooledComponent, placed at a world position.
    T* GetPooledComponent(const platform::Vector3& position, bool activateObject = true) {
        return GetPooledComponent(PooledObjectSettings(activateObject, false).SetPosition(position));
    }
    /// As GetPooledComponent, but a copy counts as free when it is inactive in the hierarchy.
    T* GetHierarchyPooledComponent(bool activateObject = true) {
        return GetPooledComponent(PooledObjectSettings(activateObject, true));
    }
    /// The component of the first free copy, set up by `settings`.
    T* GetPooledComponent(const PooledObjectSettings& settings) {
        if (type == PoolType::Single) {
            int index = -1;
            if (!GetPooledObjectSingleType(settings, &index)) return nullptr;
            return pooledComponents[static_cast<std::size_t>(index)];
        }
        return TakeMulti(settings, -1);
    }
    /// The component of a free copy of template `index` of a multi pool.
    T* GetMultiPooledComponentByIndex(int index, const PooledObjectSettings& settings) {
        if (type != PoolType::Multi || index < 0 || index >= MultiPoolPrefabsAmount()) {
            GetMultiPooledObjectByIndex(index, settings);  // logs what is wrong with the request
            return nullptr;
        }
        return TakeMulti(settings, index);
    }

    /// Components of a single pool's copies, index for index with PooledObjects().
    const std::vector<T*>& PooledComponents() const { return pooledComponents; }
    /// Components of a multi pool's copies, list for list with MultiPooledObjects().
    const std::vector<std::vector<T*>>& MultiPooledComponents() const { return multiPooledComponents; }

protected:
    void InitGenericSingleObject(platform::GameObject& object) override {
        pooledComponents.resize(pooledObjects.size(), nullptr);
        // A new copy is appended, or replaces a destroyed one in place: look from the back.
        for (std::size_t i = pooledObjects.size(); i-- > 0;)
            if (pooledObjects[i] == &object) {
                pooledComponents[i] = Find(object);
                return;
            }
    }
    void InitGenericMultiObject(int prefabIndex, platform::GameObject& object) override {
        const auto list = static_cast<std::size_t>(prefabIndex);
        if (multiPooledComponents.size() < multiPooledObjects.size())
            multiPooledComponents.resize(multiPooledObjects.size());
        multiPooledComponents[list].resize(multiPooledObjects[list].size(), nullptr);
        multiPooledComponents[list].back() = Find(object);
    }
    void OnPoolCleared() override {
        pooledComponents.clear();
        multiPooledComponents.clear();
    }
    void OnEntryReleased(int listIndex, int index) override {
        if (std::vector<T*>* list = List(listIndex); list && index < static_cast<int>(list->size()))
            (*list)[static_cast<std::size_t>(index)] = nullptr;
    }
    void OnEntryRemoved(int listIndex, int index) override {
        if (std::vector<T*>* list = List(listIndex); list && index < static_cast<int>(list->size()))
            list->erase(list->begin() + index);
    }

    std::vector<T*> pooledComponents;
    std::vector<std::vector<T*>> multiPooledComponents;

private:
    T* TakeMulti(const PooledObjectSettings& settings, int prefabIndex) {
        int list = -1;
        int index = -1;
        if (!GetPooledObjectMultiType(settings, prefabIndex, &list, &index)) return nullptr;
        return multiPooledComponents[static_cast<std::size_t>(list)][static_cast<std::size_t>(index)];
    }
    T* Find(platform::GameObject& object) {
        T* component = object.GetComponent<T>();
        if (!component)
            platform::Log::Error("[Pool Manager] Copy " + object.name() + " of pool \"" + name +
                                 "\" has no " + typeid(T).name() + " component");
        return component;
    }
    std::vector<T*>* List(int listIndex) {
        if (listIndex < 0) return &pooledComponents;
        if (listIndex >= static_cast<int>(multiPooledComponents.size())) return nullptr;
        return &multiPooledComponents[static_cast<std::size_t>(listIndex)];
    }
};

}  // namespace Velmora
