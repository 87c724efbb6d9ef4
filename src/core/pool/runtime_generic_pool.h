#pragma once

#include <algorithm>
#include <vector>

#include "core/pool/pool_object_link.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefab.h"

namespace Velmora {

/// A small pool of components of type T made straight from a template under one parent (the UI
/// particle effects use it). Copies made at construction start inactive; a take activates the first
/// inactive copy, or makes one more. Copies destroyed elsewhere are forgotten and their places reused.
template <typename T>
class RuntimeGenericPool : public IPoolLinkOwner {
public:
    /// Makes `maxCount` inactive copies of `prefab` under `parent` (scene root when null).
    RuntimeGenericPool(platform::Prefab prefab, int maxCount, platform::Transform* parent)
        : prefab_(std::move(prefab)), parent_(parent) {
        if (parent_) parentLink_ = &PoolObjectLink::Watch(parent_->gameObject(), *this);
        const int count = std::max(0, maxCount);
        objects_.reserve(static_cast<std::size_t>(count));
        components_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            if (platform::GameObject* copy = Spawn()) copy->SetActive(false);
    }
    ~RuntimeGenericPool() {
        for (platform::GameObject* object : objects_)
            if (object) PoolObjectLink::Unwatch(*object, *this);
        if (parentLink_) parentLink_->RemoveOwner(*this);
    }
    RuntimeGenericPool(const RuntimeGenericPool&) = delete;
    RuntimeGenericPool& operator=(const RuntimeGenericPool&) = delete;

    /// The first inactive copy's T after activating it, or a new active copy's T.
    T* GetComponent() {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            platform::GameObject* object = objects_[i];
            if (!object || object->destroyed() || object->activeSelf()) continue;
            object->SetActive(true);
            return components_[i];
        }
        platform::GameObject* copy = Spawn();
        if (!copy) return nullptr;
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i] == copy) return components_[i];
        return nullptr;
    }

    /// The copies (null where one was destroyed).
    const std::vector<platform::GameObject*>& Objects() const { return objects_; }

private:
    platform::GameObject* Spawn() {
        if (!platform::Engine::HasCurrent() || !prefab_.valid()) return nullptr;
        platform::GameObject& copy = platform::Engine::Current().Instantiate(prefab_, parent_);
        PoolObjectLink::Watch(copy, *this);
        T* component = copy.GetComponent<T>();
        // A place left by a destroyed copy is taken first, so the lists stay as long as the peak use.
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (!objects_[i]) {
                objects_[i] = &copy;
                components_[i] = component;
                return &copy;
            }
        objects_.push_back(&copy);
        components_.push_back(component);
        return &copy;
    }
    void OnLinkedObjectReleased(platform::GameObject& object) override {
        if (parent_ && &parent_->gameObject() == &object) {
            parent_ = nullptr;
            parentLink_ = nullptr;
        }
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i] == &object) {
                objects_[i] = nullptr;
                components_[i] = nullptr;
            }
    }

    platform::Prefab prefab_;
    platform::Transform* parent_ = nullptr;
    PoolObjectLink* parentLink_ = nullptr;
    std::vector<platform::GameObject*> objects_;
    std::vector<T*> components_;
};

}  // namespace Velmora
