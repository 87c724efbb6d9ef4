#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/routine.h"
#include "platform/scene.h"

#ifndef TOYSHOP_DEFAULT_ASSETS
#define TOYSHOP_DEFAULT_ASSETS "data"
#endif

namespace platform {

/// How an Engine is set up for one run of the game.
struct EngineConfig {
    /// Save, prefs and logs; empty means $XDG_DATA_HOME/toyshop or ~/.local/share/toyshop.
    std::string dataDir;
    /// Tuning and level data.
    std::string assetsDir = TOYSHOP_DEFAULT_ASSETS;
    std::uint64_t seed = 1;
    /// Navigation builds run at request time (headless runs) instead of on a worker thread.
    bool synchronousNavBuild = true;
    bool headless = true;
    float fixedDeltaTime = 0.02f;
    /// Fixed steps run in one tick at most; the rest of a long frame is dropped, not replayed.
    int maxFixedStepsPerTick = 20;
};

/// A part of the engine with a step of its own in the frame (input, physics, navigation, …).
/// Modules are created on first use with Engine::Module<T>() and live as long as the engine.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Frame step 2: deliver this frame's input.
    virtual void OnInputStep() {}
    /// After each fixed step's FixedUpdate pass.
    virtual void OnPhysicsStep() {}
    /// Frame step 6, after Update and the routines.
    virtual void OnNavigationStep() {}
    /// After LateUpdate, before destroyed objects are released.
    virtual void OnEndOfFrame() {}
    /// Before the engine tears down its objects.
    virtual void OnShutdown() {}
    /// The application went to the background (true) or came back (false), before the components hear it.
    virtual void OnApplicationPause(bool /*paused*/) {}
};

/// Owns time, scenes, objects, routines and the engine modules, and runs the frame:
///  1 time, 2 input, 3 Start, 4 fixed steps (FixedUpdate, physics), 5 Update and routines,
///  6 navigation, 7 LateUpdate, end of frame (scene loads, released objects, prefs).
/// One Engine exists at a time; destroying it resets every registered static, so a new Engine on the
/// same data folder is a restart of the game.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() { return current_ != nullptr; }
    const EngineConfig& config() const { return config_; }

    /// Runs one frame of `dt` real seconds.
    void Tick(float dt);
    /// Runs frames of `dt` until `seconds` of real time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f);

    /// A new empty active object under `parent` (or at the scene root).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    /// A copy of the template, named "<name>(Clone)", under `parent`.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// Destroys the object (and its children) at the end of the frame.
    void Destroy(GameObject& object);
    /// Removes a component at the end of the frame.
    void Destroy(Component& component);
    /// Keeps the object (a root) when scenes change.
    void DontDestroyOnLoad(GameObject& object);

    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }

    /// The module of type T, created on first use as T(Engine&).
    template <typename T>
    T& Module() {
        auto it = modules_.find(std::type_index(typeid(T)));
        if (it != modules_.end()) return static_cast<T&>(*it->second);
        auto module = std::make_unique<T>(*this);
        T& ref = *module;
        moduleOrder_.push_back(module.get());
        modules_.emplace(std::type_index(typeid(T)), std::move(module));
        return ref;
    }
    template <typename T>
    T* FindModule() {
        auto it = modules_.find(std::type_index(typeid(T)));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Every object alive, in creation order.
    std::vector<GameObject*> AllObjects() const;
    /// First active object with this tag.
    GameObject* FindWithTag(const std::string& tag) const;
    /// First active object with this name.
    GameObject* Find(const std::string& name) const;
    /// Every `T` on live objects (active ones unless asked), in creation order of objects, then of
    /// components.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    /// The same into `out` (cleared first), so a caller that looks every frame can keep one buffer.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        const std::vector<Component*>& members = RegistryOf<T>().members;
        out.clear();
        out.reserve(members.size());
        for (Component* c : members) {
            const GameObject& object = c->gameObject();
            if (object.destroyed() || (!includeInactive && !object.activeInHierarchy())) continue;
            out.push_back(dynamic_cast<T*>(c));
        }
    }
    /// The first `T` FindObjectsOfType would give, or null.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : RegistryOf<T>().members) {
            const GameObject& object = c->gameObject();
            if (object.destroyed() || (!includeInactive && !object.activeInHierarchy())) continue;
            return dynamic_cast<T*>(c);
        }
        return nullptr;
    }
    std::size_t objectCount() const { return objects_.size(); }
    /// Goes up whenever an object changes parent (for caches of what lies up an object's chain).
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// Goes up whenever a component overriding OnTriggerStay joins or leaves an object.
    std::uint64_t triggerStayVersion() const { return triggerStayVersion_; }

    /// Tells every component that the application paused or resumed.
    void SetApplicationPaused(bool paused);
    void Quit() { quitRequested_ = true; }
    /// True once the game asked to quit or the process was asked to end (QuitSignals).
    bool quitRequested() const;
    /// Asks the program running the game to start it again from its save once this frame is over (the
    /// game moves to another level this way); the programs read restartRequested() after every tick.
    void RequestRestart() { restartRequested_ = true; }
    bool restartRequested() const { return restartRequested_; }

    /// While one is alive, Awake/OnEnable of new components wait until the outermost scope ends,
    /// so a template's builder can wire its whole tree first.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    /// Per-hook list of live components in creation order; cheap to change while it is being walked.
    class HookList {
    public:
        void Add(Component* c);
        void Remove(Component* c);
        template <typename F>
        void ForEach(F&& f) {
            Merge();
            // Components lie all over the heap: each is asked for a few calls before its turn, so its
            // first line is on the way while the ones before it run (a prefetch of one freed meanwhile is
            // harmless).
            constexpr std::size_t AHEAD = 4;
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i + AHEAD < items_.size())
                    if (const Component* next = items_[i + AHEAD].component) __builtin_prefetch(next);
                if (Component* c = items_[i].component) f(*c);
            }
            Merge();
        }
        std::size_t Count() const;

    private:
        struct Item {
            std::uint64_t id;
            Component* component;  // null once removed; the id keeps the list sorted
        };
        void Merge();
        std::vector<Item> items_;
        std::vector<Component*> pending_;
        bool holes_ = false;
    };
    /// Number of components visited by the Update pass (for tests of idle cost).
    std::size_t updateListSize() const { return updateList_.Count(); }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;

    // The components of one looked-up type, kept up to date as components are attached and released, so
    // a look-up walks its own few members instead of every object (the autopilot looks things up all the
    // time). Built on the first look-up of the type by one walk over everything alive.
    struct TypeRegistry {
        bool (*matches)(Component*);
        std::vector<Component*> members;  // sorted by (object id, component id): the order of a full walk
    };
    static std::size_t NextRegistrySlot();
    template <typename T>
    static std::size_t RegistrySlot() {
        static const std::size_t slot = NextRegistrySlot();
        return slot;
    }
    template <typename T>
    const TypeRegistry& RegistryOf() const {
        const std::size_t slot = RegistrySlot<T>();
        if (slot < registries_.size() && registries_[slot]) return *registries_[slot];
        return BuildRegistry(slot, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    }
    const TypeRegistry& BuildRegistry(std::size_t slot, bool (*matches)(Component*)) const;
    void RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);

    GameObject& NewObject(std::string name, Transform* parent);
    void OnComponentAttached(Component& c);
    void RefreshLive(Component& c);
    void PropagateActive(GameObject& object);
    void RunPendingStarts();
    void FlushBuildQueue();
    void ReleaseDestroyed();
    void MarkDestroyed(GameObject& object, std::vector<GameObject*>& out);
    /// Calls OnDisable/OnDestroy on the objects, then frees them.
    void Release(std::vector<GameObject*>& objects);
    void ReleaseAll();

    static Engine* current_;
    EngineConfig config_;
    std::map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextComponentId_ = 1;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t triggerStayVersion_ = 0;
    HookList updateList_, fixedUpdateList_, lateUpdateList_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> buildQueue_;
    int buildDepth_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    float fixedAccumulator_ = 0.0f;
    bool quitRequested_ = false;
    bool restartRequested_ = false;
    bool shuttingDown_ = false;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::map<std::type_index, std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleOrder_;
    mutable std::vector<std::unique_ptr<TypeRegistry>> registries_;  // by RegistrySlot<T>()
    mutable std::vector<TypeRegistry*> liveRegistries_;              // the ones built, for upkeep
};

/// Shorthands on the current engine.
inline GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, parent);
}
inline void Destroy(GameObject& object) {
    Engine::Current().Destroy(object);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace platform
