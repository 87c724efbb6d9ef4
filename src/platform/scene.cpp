/*
 * Turns requests to load or unload scenes into work done at the end of the frame. The load
 * functions check the name against the registry and queue an operation; ProcessEndOfFrame advances
 * the queue, builds what is due, then handles the queued unloads. Build creates the scene, directs
 * new objects into it while its builder runs, and raises the events. Unloaded scenes stay in
 * scenes_ with loaded_ false, so pointers to them remain valid and lookups have to test the flag.
 */
#include "platform/scene.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (!engine_) return out;
    // Objects already marked destroyed are left out, even while the engine still lists them.
    for (GameObject* o : engine_->AllObjects())
        if (o->scene() == this && !o->transform().parent() && !o->destroyed()) out.push_back(o);
    return out;
}

int SceneRegistry::Add(const std::string& name, Builder builder) {
    entries_.push_back({name, std::move(builder)});
    return static_cast<int>(entries_.size()) - 1;
}

// The first match wins when a name was added twice. This also decides loads by index, since those
// are turned into a name first.
int SceneRegistry::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string* SceneRegistry::NameAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)].name;
}

// The result points into entries_, so a later Add may invalidate it; the same goes for NameAt.
const SceneRegistry::Builder* SceneRegistry::Find(const std::string& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].builder;
}

// Makes the two scenes that exist from the start, with handles 1 and 2 and no events. active_ is
// thus set before GetActiveScene can dereference it.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    auto make = [&](const char* name) {
        auto scene = std::make_unique<Scene>();
        scene->engine_ = &engine_;
        scene->name_ = name;
        scene->handle_ = nextHandle_++;
        scene->loaded_ = true;
        Scene* raw = scene.get();
        scenes_.push_back(std::move(scene));
        return raw;
    };
    keep_ = make("DontDestroyOnLoad");
    active_ = make("Untitled");
}

SceneManager::~SceneManager() = default;

std::shared_ptr<AsyncOperation> SceneManager::Queue(const std::string& name, LoadSceneMode mode,
                                                    bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    // Starting at 0.9 lets the next ProcessEndOfFrame build the scene. A background load starts at
    // 0 instead, reaches 0.3, 0.6 and 0.9 in three calls, and is built in the fourth at the
    // earliest.
    if (immediate) op->progress_ = 0.9f;
    pending_.push_back(op);
    return op;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!CanLoad(name)) {
        Log::Error("[Scenes]: scene " + name + " is not in the build list");
        return false;
    }
    Queue(name, mode, true);
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string* name = registry_.NameAt(buildIndex);
    if (!name) {
        Log::Error("[Scenes]: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(*name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!CanLoad(name)) {
        Log::Error("[Scenes]: scene " + name + " is not in the build list");
        return nullptr;
    }
    return Queue(name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string* name = registry_.NameAt(buildIndex);
    if (!name) {
        Log::Error("[Scenes]: no scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(*name, mode);
}

// Only queues. A scene queued twice, or unloaded by a single load in between, is skipped later by
// the loaded_ test in Unload.
void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == keep_ || !scene.loaded_) return;
    toUnload_.push_back(&scene);
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.loaded_ || &scene == keep_) return;
    active_ = &scene;
}

// scenes_ is in load order, so the oldest loaded scene of that name is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->loaded_ && s->name_ == name && s.get() != keep_) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) const {
    for (const auto& s : scenes_)
        if (s->loaded_ && s->buildIndex_ == index && s.get() != keep_) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    int n = 0;
    for (const auto& s : scenes_)
        if (s->loaded_ && s.get() != keep_) ++n;
    return n;
}

void SceneManager::ProcessEndOfFrame() {
    // One background load advances at a time, like a streaming queue; it holds at 0.9 until allowed.
    while (!pending_.empty()) {
        std::shared_ptr<AsyncOperation> op = pending_.front();
        if (op->progress_ < 0.9f) {
            op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
            break;
        }
        // A held load also blocks the ones queued behind it, including those from LoadScene.
        if (!op->allowSceneActivation) break;
        // Removed before Build, whose builder and listeners may queue more loads. A LoadScene made
        // there is handled by this same loop.
        pending_.erase(pending_.begin());
        Build(op->sceneName, op->mode);
        op->progress_ = 1.0f;
        op->done_ = true;
        op->completed.Invoke(*op);
    }
    if (!toUnload_.empty()) {
        std::vector<Scene*> batch;
        // Swapped out so that an UnloadScene call made by a listener goes into the next frame's
        // batch and leaves this one unchanged.
        batch.swap(toUnload_);
        for (Scene* s : batch) Unload(*s);
    }
}

Scene& SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (const auto& s : scenes_)
            if (s->loaded_ && s.get() != keep_) Unload(*s);
    }
    auto scene = std::make_unique<Scene>();
    scene->engine_ = &engine_;
    scene->name_ = name;
    scene->buildIndex_ = registry_.IndexOf(name);
    scene->handle_ = nextHandle_++;
    scene->loaded_ = true;
    Scene& ref = *scene;
    scenes_.push_back(std::move(scene));
    // After a single load's unloading, this scene is no longer loaded, but its record still exists
    // for the listeners.
    Scene* previous = active_;
    if (mode == LoadSceneMode::Single) active_ = &ref;
    Log::Info("[Scenes]: loaded " + name);
    // Saved and put back, not cleared, so a nested build would return new objects to the outer
    // scene.
    Scene* outer = building_;
    building_ = &ref;
    {
        // Awake of the new objects runs as this scope closes, still inside the new scene.
        Engine::BuildScope scope(engine_);
        if (const auto* builder = registry_.Find(name)) (*builder)(ref);
    }
    building_ = outer;
    if (mode == LoadSceneMode::Single) activeSceneChanged.Invoke(previous, &ref);
    sceneLoaded.Invoke(ref, mode);
    return ref;
}

void SceneManager::Unload(Scene& scene) {
    if (!scene.loaded_) return;
    std::vector<GameObject*> objects;
    for (GameObject* o : engine_.AllObjects())
        if (o->scene() == &scene && !o->transform().parent()) engine_.MarkDestroyed(*o, objects);
    // Runs once the walk over AllObjects has ended.
    engine_.Release(objects);
    scene.loaded_ = false;
    if (active_ == &scene) {
        active_ = nullptr;
        // There is no break, so the scene loaded last wins: with A, B and C loaded, unloading an
        // active C makes B active.
        for (const auto& s : scenes_)
            if (s->loaded_ && s.get() != keep_) active_ = s.get();
        if (!active_) active_ = &scene;  // an empty placeholder until the next scene is built
    }
    sceneUnloaded.Invoke(scene);
}

}  // namespace platform
