/*
 * Runs the game frame by frame and owns the objects and modules it runs on. Tick advances the
 * clock, starts, steps and updates the live components, and then frees what was destroyed.
 * RefreshLive is where a component enters or leaves the update lists and hears OnEnable or
 * OnDisable; creation, activation and destruction all lead to it. Raw component pointers also sit
 * in queues and type registries, so a release has to clear them there before the memory goes.
 */
#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/quit_signals.h"
#include "platform/random.h"
#include "platform/release_scope.h"
#include "platform/screen.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace platform {

Engine* Engine::current_ = nullptr;

namespace {
// Nothing is thrown across components: a hook that throws is logged with its object and skipped.
template <typename F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("[Engine]: ") + hook + " of " + c.name() + " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string("[Engine]: ") + hook + " of " + c.name() + " threw an unknown exception");
    }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// HookList

void Engine::HookList::Add(Component* c) {
    // New entries wait in pending_ until the next Merge, so a component added during a walk is not
    // visited by that walk and items_ never reallocates under it.
    pending_.push_back(c);
}

void Engine::HookList::Remove(Component* c) {
    // A component added and removed between two merges is still only pending, so it can be erased
    // outright.
    if (auto it = std::find(pending_.begin(), pending_.end(), c); it != pending_.end()) {
        pending_.erase(it);
        return;
    }
    // Removed entries leave a hole so the list can be changed while it is walked.
    auto it = std::lower_bound(items_.begin(), items_.end(), c->instanceId(),
                               [](const Item& item, std::uint64_t id) { return item.id < id; });
    if (it != items_.end() && it->component == c) {
        it->component = nullptr;
        holes_ = true;
    }
}

void Engine::HookList::Merge() {
    // Holes go first: a component removed and added again since the last merge has both a hole and
    // a pending entry under the same id, and only the pending one may stay.
    if (holes_) {
        std::erase_if(items_, [](const Item& item) { return item.component == nullptr; });
        holes_ = false;
    }
    if (!pending_.empty()) {
        std::sort(pending_.begin(), pending_.end(),
                  [](Component* a, Component* b) { return a->instanceId() < b->instanceId(); });
        // Both halves are sorted by id before the merge: items 2, 5, 9 with pending 7, 3 become 2,
        // 5, 9 | 3, 7 and then 2, 3, 5, 7, 9. Remove relies on this order for its binary search.
        const auto middle = static_cast<std::ptrdiff_t>(items_.size());
        for (Component* c : pending_) items_.push_back({c->instanceId(), c});
        std::inplace_merge(items_.begin(), items_.begin() + middle, items_.end(),
                           [](const Item& a, const Item& b) { return a.id < b.id; });
        pending_.clear();
    }
}

std::size_t Engine::HookList::Count() const {
    std::size_t n = pending_.size();
    for (const Item& item : items_)
        if (item.component) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Life of the engine

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (current_) throw std::logic_error("only one Engine may exist at a time");
    // Set before the steps below, so code they run can already reach the engine through Current().
    // The destructor clears it last for the same reason.
    current_ = this;
    Time::Reset(config_.fixedDeltaTime);
    Screen::Reset();
    Random::InitState(config_.seed);
    Files::SetDataDir(config_.dataDir);
    Prefs::Open(Files::PathInData("prefs.json"));
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Modules hear of the shutdown while the objects still exist, and outlive them, so an
    // OnDisable or OnDestroy can still use a module.
    for (EngineModule* m : moduleOrder_) m->OnShutdown();
    ReleaseAll();
    routines_.Clear();
    // Modules go in reverse order of creation: later ones may lean on earlier ones.
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) {
        const EngineModule& module = **it;
        // typeid of the reference gives the concrete type, which is the key Module<T>() stored it
        // under. The erase frees the module, so the raw pointers in moduleOrder_ must not be
        // followed afterwards.
        modules_.erase(std::type_index(typeid(module)));
    }
    moduleOrder_.clear();
    scenes_.reset();
    Prefs::Close();
    Statics::ResetAll();
    Time::Reset(config_.fixedDeltaTime);
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) throw std::logic_error("no Engine is running");
    return *current_;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Tick(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    Time::unscaledDeltaTime_ = dt;
    // Only the scaled clock feeds the fixed steps. At a time scale of 0 no new fixed time builds
    // up, while Update and the unscaled clock go on.
    Time::deltaTime_ = dt * Time::timeScale_;
    Time::unscaledTime_ += dt;
    Time::time_ += Time::deltaTime_;
    ++Time::frameCount_;

    for (EngineModule* m : moduleOrder_) m->OnInputStep();

    RunPendingStarts();

    fixedAccumulator_ += Time::deltaTime_;
    const float step = config_.fixedDeltaTime;
    int steps = 0;
    // With a step of 0.02, a tick of 0.05 runs two steps and carries 0.01 over to the next tick.
    // The small tolerance lets a remainder that rounding left just short of a step still count as
    // one.
    while (fixedAccumulator_ + 1e-6f >= step && steps < config_.maxFixedStepsPerTick) {
        Time::inFixedStep_ = true;
        // Computed from the step count instead of summed up, so rounding errors do not pile up
        // over a long run.
        Time::fixedTime_ = static_cast<double>(++Time::fixedSteps_) * static_cast<double>(step);
        fixedUpdateList_.ForEach([](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        for (EngineModule* m : moduleOrder_) m->OnPhysicsStep();
        Time::inFixedStep_ = false;
        fixedAccumulator_ -= step;
        ++steps;
    }
    // At a step of 0.02 and a limit of 20, a tick of 1 second simulates 0.4 seconds and the other
    // 0.6 are lost. Without this, one long frame would make the following ones run at the limit
    // too.
    if (fixedAccumulator_ >= step) fixedAccumulator_ = 0.0f;  // too far behind: drop, do not replay
    // The tolerance above can accept a remainder slightly below a step, which leaves a tiny
    // negative value.
    if (fixedAccumulator_ < 0.0f) fixedAccumulator_ = 0.0f;

    updateList_.ForEach([](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    routines_.Pass();

    for (EngineModule* m : moduleOrder_) m->OnNavigationStep();

    lateUpdateList_.ForEach([](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    for (EngineModule* m : moduleOrder_) m->OnEndOfFrame();

    // Scene work comes before the release, so objects it queues for destruction go in this same
    // frame.
    scenes_->ProcessEndOfFrame();
    ReleaseDestroyed();
    Prefs::Save();
}

void Engine::Run(float seconds, float dt) {
    // The half-frame margin rounds to the nearest whole number of frames: 1 second at 0.25 gives
    // exactly 4, even if the sum of t drifts a little. dt must be positive, since it alone moves
    // t.
    for (float t = 0.0f; t + dt * 0.5f < seconds; t += dt) Tick(dt);
}

void Engine::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Swapped out so that a Start which makes further components live queues them for the next
    // tick and leaves this walk alone.
    batch.swap(pendingStart_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        // Not live any more: it goes back on the list when it is enabled again.
        if (!c->live_ || c->started_) continue;
        // A component disabled and enabled again before its Start is queued twice; this flag makes
        // the second entry be skipped.
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject& Engine::NewObject(std::string name, Transform* parent) {
    // Ids only grow, and objects_ is a map keyed by them, so walking it gives creation order.
    const std::uint64_t id = nextObjectId_++;
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, id, std::move(name)));
    GameObject& ref = *object;
    objects_.emplace(id, std::move(object));
    // A child takes its parent's scene and activity. Under an inactive parent it starts inactive,
    // and its components get their Awake only when PropagateActive reaches them.
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
        ref.scene_ = parent->gameObject().scene_;
        ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        ref.scene_ = &scenes_->sceneForNewObjects();
        ref.activeInHierarchy_ = true;
    }
    return ref;
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent);
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    BuildScope scope(*this);
    GameObject& root = NewObject(prefab.name() + "(Clone)", parent);
    prefab.Build(root);
    return root;
}

GameObject& Engine::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    // The scope ends after the pose is set, so Awake of the new components already sees the final
    // position.
    BuildScope scope(*this);
    GameObject& root = NewObject(prefab.name() + "(Clone)", parent);
    prefab.Build(root);
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) {
    ++engine_.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    // Scopes nest when one template instantiates another; only the outermost one lets the queued
    // Awakes run.
    if (--engine_.buildDepth_ == 0) engine_.FlushBuildQueue();
}

void Engine::FlushBuildQueue() {
    // Awake runs in creation order once the whole tree exists; components added by an Awake join the walk.
    for (std::size_t i = 0; i < buildQueue_.size(); ++i) {
        Component* c = buildQueue_[i];
        // Components of inactive objects drop out of the queue here; PropagateActive awakes them
        // once their object becomes active.
        if (c->awoken_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) continue;
        // Set before the call because an Awake that instantiates a prefab comes back into this
        // method. That inner run skips this component, awakes the rest and clears the queue, which
        // also ends the outer loop.
        c->awoken_ = true;
        Guarded(*c, "Awake", [&] { c->Awake(); });
        RefreshLive(*c);
    }
    buildQueue_.clear();
}

void Engine::OnComponentAttached(Component& c) {
    c.id_ = nextComponentId_++;
    // Before Awake, which may already look itself up.
    RegisterComponent(c);
    // Outside a scope, Awake and OnEnable run inside this very call, before the code that attached
    // the component goes on.
    if (buildDepth_ > 0) {
        buildQueue_.push_back(&c);
        return;
    }
    if (!c.gameObject_->activeInHierarchy_) return;
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    RefreshLive(c);
}

void Engine::RefreshLive(Component& c) {
    // All four conditions must hold. Callers change one of them and then call this; if the outcome
    // is the same as before, nothing happens, so extra calls do no harm.
    const bool live = !c.destroyed_ && c.awoken_ && c.enabled_ && c.gameObject_->activeInHierarchy_;
    if (live == c.live_) return;
    // Stored before the hooks run, so a refresh caused from within OnEnable or OnDisable compares
    // with the new state.
    c.live_ = live;
    if (live) {
        if (c.hooks_ & Component::HOOK_UPDATE) updateList_.Add(&c);
        if (c.hooks_ & Component::HOOK_FIXED_UPDATE) fixedUpdateList_.Add(&c);
        if (c.hooks_ & Component::HOOK_LATE_UPDATE) lateUpdateList_.Add(&c);
        if ((c.hooks_ & Component::HOOK_START) && !c.started_) pendingStart_.push_back(&c);
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        // Off the lists first: if this happens in the middle of an Update pass, a component whose
        // turn has not come is no longer called.
        if (c.hooks_ & Component::HOOK_UPDATE) updateList_.Remove(&c);
        if (c.hooks_ & Component::HOOK_FIXED_UPDATE) fixedUpdateList_.Remove(&c);
        if (c.hooks_ & Component::HOOK_LATE_UPDATE) lateUpdateList_.Remove(&c);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::PropagateActive(GameObject& object) {
    const Transform* parent = object.transform_.parent_;
    const bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children depend only on this combined value, so when it stays the same the whole subtree can
    // be skipped, as when an object is switched on under an inactive parent.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!active) {
            // RefreshLive leaves routines alone, so they are stopped here when the object goes
            // inactive.
            routines_.StopAll(&c);
        } else if (!c.awoken_ && !c.destroyed_) {
            // FlushBuildQueue will do both the Awake and the RefreshLive for this one.
            if (buildDepth_ > 0) {
                buildQueue_.push_back(&c);
                continue;
            }
            c.awoken_ = true;
            Guarded(c, "Awake", [&] { c.Awake(); });
        }
        RefreshLive(c);
    }
    for (std::size_t i = 0; i < object.transform_.children_.size(); ++i)
        PropagateActive(object.transform_.children_[i]->gameObject());
}

void Engine::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    std::vector<GameObject*> marked;
    // The whole subtree is flagged at once, so look-ups stop finding it, but its components stay
    // live and keep getting their updates until the end of the frame.
    MarkDestroyed(object, marked);
    destroyQueue_.push_back(&object);
}

void Engine::MarkDestroyed(GameObject& object, std::vector<GameObject*>& out) {
    object.destroyed_ = true;
    out.push_back(&object);
    for (Transform* child : object.transform_.children_) MarkDestroyed(child->gameObject(), out);
}

void Engine::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    // Unlike with a destroyed object, OnDisable runs right here and updates stop at once; only
    // OnDestroy and the freeing wait.
    RefreshLive(component);
    routines_.StopAll(&component);
    componentDestroyQueue_.push_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform_.root().gameObject();
    if (root != &object)
        Log::Warning("[Engine]: DontDestroyOnLoad works on root objects; keeping " + root->name());
    std::vector<GameObject*> subtree;
    // scene_ is stored per object, so the change has to be carried to each descendant.
    std::vector<Transform*> stack{&root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = &scenes_->dontDestroyOnLoadScene();
        t->gameObject().dontDestroyOnLoad_ = true;
        for (Transform* child : t->children_) stack.push_back(child);
    }
}

void Engine::ReleaseDestroyed() {
    if (!componentDestroyQueue_.empty()) {
        std::vector<Component*> batch;
        // An OnDestroy that destroys another component fills the fresh queue, not the batch being
        // walked.
        batch.swap(componentDestroyQueue_);
        for (Component* c : batch) {
            if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            std::erase(pendingStart_, c);
            UnregisterComponent(*c);
            if (c->hooks_ & Component::HOOK_TRIGGER_STAY) {
                --c->gameObject_->triggerStayHooks_;
                ++triggerStayVersion_;
            }
            // The erase below frees c, so nothing after it may touch the component.
            auto& list = c->gameObject_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
    }
    if (!destroyQueue_.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        std::vector<GameObject*> all;
        for (GameObject* root : roots) {
            // A root whose ancestor was destroyed in the same frame is already in that subtree.
            bool inner = false;
            // Destroying a child and then its parent queues both. Releasing the child on its own
            // as well would put it in the batch twice.
            for (Transform* t = root->transform_.parent_; t; t = t->parent_)
                if (std::find(roots.begin(), roots.end(), &t->gameObject()) != roots.end()) inner = true;
            if (inner) continue;
            // Walks the tree again, so children attached since Destroy was called are released
            // with it.
            MarkDestroyed(*root, all);
        }
        Release(all);
    }
}

void Engine::Release(std::vector<GameObject*>& objects) {
    const ReleaseScope releasing;
    // Hooks first for the whole batch, memory after: an OnDestroy may still look at its neighbours.
    for (GameObject* o : objects) {
        // Setting destroyed_ makes RefreshLive take the component off the lists and call
        // OnDisable. The loops go by index because a hook may add components.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyed_ = true;
            routines_.StopAll(&c);
            RefreshLive(c);
        }
    }
    for (GameObject* o : objects)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    for (GameObject* o : objects) {
        // The hooks above may have queued something again, so the queues are cleaned after them
        // and before any memory is freed.
        std::erase_if(pendingStart_, [o](Component* c) { return c->gameObject_ == o; });
        std::erase_if(buildQueue_, [o](Component* c) { return c->gameObject_ == o; });
        std::erase(destroyQueue_, o);
        std::erase_if(componentDestroyQueue_, [o](Component* c) { return c->gameObject_ == o; });
    }
    for (GameObject* o : objects) {
        Transform* parent = o->transform_.parent_;
        // Only a parent that survives needs its child list trimmed. This is a loop of its own
        // because parents in the batch must still be readable.
        if (parent && !parent->gameObject().destroyed_) std::erase(parent->children_, &o->transform_);
    }
    for (GameObject* o : objects) {
        // Must come right before the erase: the binary search in the registries reads the ids of
        // other members, so a freed component may not remain in a list.
        for (const auto& c : o->components_) UnregisterComponent(*c);
        objects_.erase(o->id_);
    }
}

void Engine::ReleaseAll() {
    // Everything goes: keeping the look-up lists trimmed object by object would only cost time. A look-up
    // from an OnDestroy below builds its list afresh and is kept up to date from there.
    liveRegistries_.clear();
    registries_.clear();
    std::vector<GameObject*> all;
    for (auto& [id, object] : objects_) {
        // With everything flagged, Release skips trimming the parents' child lists.
        object->destroyed_ = true;
        all.push_back(object.get());
    }
    Release(all);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

// ---------------------------------------------------------------------------------------------
// Look-up by type

namespace {
bool RegistryOrder(const Component* a, const Component* b) {
    const std::uint64_t objectA = a->gameObject().instanceId(), objectB = b->gameObject().instanceId();
    // The object decides first: component 9 on object 1 comes before component 4 on object 2, so a
    // component added late to an old object belongs in the middle.
    if (objectA != objectB) return objectA < objectB;
    return a->instanceId() < b->instanceId();
}
}  // namespace

std::size_t Engine::NextRegistrySlot() {
    // Slots are counted for the whole process and outlive an engine. A later engine may first look
    // up slot 5, which leaves empty entries below it.
    static std::atomic<std::size_t> next{0};
    return next++;
}

const Engine::TypeRegistry& Engine::BuildRegistry(std::size_t slot, bool (*matches)(Component*)) const {
    if (slot >= registries_.size()) registries_.resize(slot + 1);
    // Allocated on its own, so references handed out stay valid when registries_ grows. The walk
    // below meets objects and components by rising id, so members needs no sorting.
    auto registry = std::make_unique<TypeRegistry>();
    registry->matches = matches;
    // Later attachments join through RegisterComponent; this walk picks up everything attached so far.
    for (const auto& [id, object] : objects_)
        for (const auto& c : object->components_)
            if (matches(c.get())) registry->members.push_back(c.get());
    liveRegistries_.push_back(registry.get());
    registries_[slot] = std::move(registry);
    return *registries_[slot];
}

void Engine::RegisterComponent(Component& c) {
    for (TypeRegistry* registry : liveRegistries_) {
        // One component can belong to several registries, since a look-up by a base type matches
        // it too.
        if (!registry->matches(&c)) continue;
        std::vector<Component*>& members = registry->members;
        // New objects come last, so this is nearly always an append.
        if (members.empty() || RegistryOrder(members.back(), &c))
            members.push_back(&c);
        else
            members.insert(std::upper_bound(members.begin(), members.end(), &c, RegistryOrder), &c);
    }
}

void Engine::UnregisterComponent(Component& c) {
    for (TypeRegistry* registry : liveRegistries_) {
        std::vector<Component*>& members = registry->members;
        // Searches every registry without asking matches; comparing the pointer rules out a
        // neighbour found at that position.
        const auto it = std::lower_bound(members.begin(), members.end(), &c, RegistryOrder);
        if (it != members.end() && *it == &c) members.erase(it);
    }
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& [id, object] : objects_) out.push_back(object.get());
    return out;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& [id, object] : objects_)
        if (!object->destroyed_ && object->activeInHierarchy_ && object->tag_ == tag) return object.get();
    return nullptr;
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& [id, object] : objects_)
        if (!object->destroyed_ && object->activeInHierarchy_ && object->name_ == name) return object.get();
    return nullptr;
}

bool Engine::quitRequested() const {
    return quitRequested_ || QuitSignals::Received() != 0;
}

void Engine::SetApplicationPaused(bool paused) {
    for (EngineModule* m : moduleOrder_) m->OnApplicationPause(paused);
    // Works on a copy of the list, so a hook may create objects; those are not told about this
    // change.
    for (GameObject* o : AllObjects())
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if ((c.hooks_ & Component::HOOK_PAUSE) && c.live_)
                Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
        }
}

}  // namespace platform

namespace platform {

namespace {
// A count instead of a flag, so the end of an inner scope does not end the outer one.
int releasing = 0;
}  // namespace

bool IsReleasingObjects() {
    return releasing > 0;
}

ReleaseScope::ReleaseScope() {
    ++releasing;
}

ReleaseScope::~ReleaseScope() {
    --releasing;
}

}  // namespace platform
