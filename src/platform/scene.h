#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"

namespace platform {

class Engine;
class GameObject;
class SceneManager;

enum class LoadSceneMode { Single, Additive };

/// A loaded scene: the objects its builder made (and those created while it was active).
class Scene {
public:
    const std::string& name() const { return name_; }
    /// Position in the build list, or -1 for scenes that are not in it.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    /// Unique per load.
    int handle() const { return handle_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    Engine* engine_ = nullptr;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
};

/// A background scene load. Progress climbs to 0.9 and waits there until `allowSceneActivation`;
/// the scene is then built at the end of a frame and the operation is done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    /// Raised once the scene is active.
    Event<SceneManager, AsyncOperation&> completed;

private:
    friend class SceneManager;
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    float progress_ = 0.0f;
    bool done_ = false;
};

/// Maps scene names and build indices to builders ("Loading" 0, "Game" 1, level scenes after).
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    /// Appends a scene to the build list; returns its build index.
    int Add(const std::string& name, Builder builder);
    /// Build index of `name`, or -1.
    int IndexOf(const std::string& name) const;
    const std::string* NameAt(int index) const;
    const Builder* Find(const std::string& name) const;
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> entries_;
};

/// Loads and unloads scenes. Loads requested during a frame happen at its end, so nothing is torn down
/// under the code that asked for it.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    SceneRegistry& registry() { return registry_; }

    /// Loads a scene at the end of this frame; false (and an error line) when it is not in the build list.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts a background load; nothing when the scene is not in the build list.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene at the end of this frame (its objects are destroyed).
    void UnloadScene(Scene& scene);
    /// True when a scene of that name or index is in the build list.
    bool CanLoad(const std::string& name) const { return registry_.IndexOf(name) >= 0; }

    Scene& GetActiveScene() const { return *active_; }
    /// Makes a loaded scene the one new objects go into.
    void SetActiveScene(Scene& scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int index) const;
    int sceneCount() const;
    /// The scene of objects kept across scene changes.
    Scene& dontDestroyOnLoadScene() const { return *keep_; }

    /// Raised as (previous, new) when a single load replaces the active scene.
    Event<SceneManager, Scene*, Scene*> activeSceneChanged;
    Event<SceneManager, Scene&, LoadSceneMode> sceneLoaded;
    Event<SceneManager, Scene&> sceneUnloaded;

    /// Runs the queued loads and unloads; the engine calls it at the end of each frame.
    void ProcessEndOfFrame();
    /// The scene that objects created right now belong to.
    Scene& sceneForNewObjects() const { return building_ ? *building_ : *active_; }

private:
    Scene& Build(const std::string& name, LoadSceneMode mode);
    void Unload(Scene& scene);
    std::shared_ptr<AsyncOperation> Queue(const std::string& name, LoadSceneMode mode, bool allowActivation);

    Engine& engine_;
    SceneRegistry registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* keep_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    std::vector<Scene*> toUnload_;
    int nextHandle_ = 1;
};

}  // namespace platform
