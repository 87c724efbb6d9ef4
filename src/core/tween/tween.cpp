/*
 * Schedules tween cases and advances them once per update, fixed or late pass. Each pass type has
 * a static lane of slots; AddTween appends a case, RunPass sweeps the lane, and killed cases are
 * queued and released after the sweep. Released slots leave holes that Compact closes later, so
 * indices stay stable while a pass is walking them. A scheduled case's activeId is its slot index,
 * and -1 means it is not scheduled. The lanes are static and outlive the component, but only the
 * registered component drives them.
 */
#include "core/tween/tween.h"

#include <algorithm>
#include <string>

#include "core/tween/tween_case_collection.h"
#include "core/tween/tween_cases.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/time.h"

namespace Velmora {

Tween* Tween::instance = nullptr;
// Indexed by TweenType: update, fixed, late. Init and TYPE_NAMES depend on the same order.
Tween::Lane Tween::lanes[3];
bool Tween::systemLogs = false;
std::shared_ptr<TweenCaseCollection> Tween::activeTweenCaseCollection;
bool Tween::warnedWithoutComponent = false;

// Empties the lanes and restores the flags with no slots prepared. The instance pointer is not
// touched here; constructor and destructor look after it.
TOYSHOP_STATIC_RESET({ Tween::Init(0, 0, 0, false); });

namespace {

// Slots added when a lane is full: a lane initialised with 0 grows to 50 on its first case and to
// 100 on its 51st.
constexpr int GROWTH_STEP = 50;
constexpr const char* TYPE_NAMES[] = {"update", "fixed", "late"};

}  // namespace

Tween::Tween() {
    // The first component registers and a later one leaves it in place.
    if (instance == nullptr) instance = this;
}

Tween::~Tween() {
    // Destroying an unregistered component must not disconnect the one that is driving the passes.
    if (instance == this) instance = nullptr;
}

// Only the registered component drives the passes, so a stray second one cannot run time twice as fast.
void Tween::Update() {
    if (instance != this) return;
    RunPass(TweenType::Update, platform::Time::deltaTime(), platform::Time::unscaledDeltaTime(),
            platform::Time::timeScale());
}

void Tween::FixedUpdate() {
    if (instance != this) return;
    const float step = platform::Time::fixedDeltaTime();
    // At a time scale of 0.5 a step of 0.02 gives 0.04 unscaled seconds. A scale of zero would
    // divide by zero, so the plain step is used then.
    const float timeScale = platform::Time::timeScale();
    // A fixed step stands for `step` scaled seconds, which took step / timeScale real seconds.
    RunPass(TweenType::FixedStep, step, timeScale > 0.0f ? step / timeScale : step, timeScale);
}

void Tween::LateUpdate() {
    if (instance != this) return;
    RunPass(TweenType::LateFrame, platform::Time::deltaTime(), platform::Time::unscaledDeltaTime(),
            platform::Time::timeScale());
}

// Prefers the component, then the running engine, and returns an empty handle when there is
// neither. StopCustomCoroutine accepts such a handle and does nothing.
platform::RoutineHandle Tween::InvokeCoroutine(platform::Routine routine) {
    if (instance != nullptr) return instance->StartRoutine(std::move(routine));
    if (!platform::Engine::HasCurrent()) {
        platform::Log::Error("[Tween]: No engine is running; the routine was not started.");
        return {};
    }
    platform::Log::Warning("[Tween]: The tween component is missing; the routine runs on the engine.");
    return platform::Engine::Current().routines().Start(nullptr, std::move(routine));
}

void Tween::StopCustomCoroutine(platform::RoutineHandle& handle) {
    if (!handle) return;
    if (platform::Engine::HasCurrent()) platform::Engine::Current().routines().Stop(handle);
    // The caller's handle is cleared even when no engine is running, so a second stop is harmless.
    handle = {};
}

// A value outside the three types falls back to the update lane instead of indexing past the
// array.
Tween::Lane& Tween::GetLane(TweenType type) {
    const int index = static_cast<int>(type);
    return lanes[index >= 0 && index < 3 ? index : 0];
}

void Tween::ResetState() {
    activeTweenCaseCollection.reset();
    warnedWithoutComponent = false;
    for (Lane& lane : lanes) {
        // Detach first: destroying a case may run destructors of its callbacks, which must find it
        // unscheduled.
        std::vector<TweenCasePtr> old = std::move(lane.cases);
        for (TweenCasePtr& tweenCase : old) {
            if (!tweenCase) continue;
            tweenCase->activeId = -1;
            tweenCase->isActive = false;
            // Cases still held elsewhere are marked as killed too, so AddTween refuses them
            // afterwards.
            tweenCase->isKilling = true;
        }
        // The lane is back in its default state before the old references go, so destructors
        // triggered by the clear below see an empty lane and not half-removed entries.
        lane = Lane();
        old.clear();
    }
}

// Discards whatever is scheduled before sizing the lanes. Negative counts are treated as 0, since
// they would become huge when converted to an unsigned size.
void Tween::Init(int tweensUpdateCount, int tweensFixedUpdateCount, int tweensLateUpdateCount, bool logs) {
    ResetState();
    systemLogs = logs;
    Resize(lanes[0], std::max(0, tweensUpdateCount));
    Resize(lanes[1], std::max(0, tweensFixedUpdateCount));
    Resize(lanes[2], std::max(0, tweensLateUpdateCount));
    if (systemLogs)
        platform::Log::Info("[Tween]: Initialised with " + std::to_string(lanes[0].cases.size()) +
                            " update, " + std::to_string(lanes[1].cases.size()) + " fixed and " +
                            std::to_string(lanes[2].cases.size()) + " late slots.");
}

void Tween::Resize(Lane& lane, int capacity) {
    // New slots are null. They count towards capacity but not towards lane.used, which marks the
    // end of the part the passes walk.
    lane.cases.resize(static_cast<std::size_t>(capacity));
    lane.killing.reserve(static_cast<std::size_t>(capacity));
}

void Tween::AddTween(const TweenCasePtr& tweenCase, TweenType type) {
    // A case with a slot is refused, so it cannot be advanced twice per pass; a killed one cannot
    // be scheduled again.
    if (!tweenCase || tweenCase->isKilling || tweenCase->activeId >= 0) return;
    if (instance == nullptr && !warnedWithoutComponent && platform::Engine::HasCurrent()) {
        // Without the component nothing advances the cases; say so once instead of failing quietly.
        warnedWithoutComponent = true;
        platform::Log::Warning(
            "[Tween]: No Tween component is running; tweens and delayed calls wait for one.");
    }
    Lane& lane = GetLane(type);
    // During a pass the sweep is walking the slots, so holes are closed only between passes.
    if (lane.requiresCompaction && !lane.inPass) Compact(lane);
    const int capacity = static_cast<int>(lane.cases.size());
    // used includes holes. With 50 slots used, 10 of them holes, a case added between passes fits
    // after compaction, whereas one added during a pass makes the lane grow to 100.
    if (lane.used >= capacity) {
        Resize(lane, capacity + GROWTH_STEP);
        platform::Log::Warning(std::string("[Tween]: The amount of the tweens (") +
                               TYPE_NAMES[static_cast<int>(type)] + ") was adjusted. Current size - " +
                               std::to_string(capacity + GROWTH_STEP) +
                               ". Change the default amount to prevent performance leak!");
    }

    tweenCase->isActive = true;
    tweenCase->tweenType = type;
    // Must equal the index written below, because Detach and RemoveKilled find the slot through
    // it.
    tweenCase->activeId = lane.used;
    lane.cases[static_cast<std::size_t>(lane.used)] = tweenCase;
    ++lane.used;
    ++lane.count;
    lane.hasActive = true;
    // While a collection is open, each newly scheduled case joins it, including one that is added
    // again after Detach.
    if (activeTweenCaseCollection) activeTweenCaseCollection->AddTween(tweenCase);
}

// Closes holes while keeping the order of the cases. Slots A, empty, B, empty, C with firstHole 1
// become A, B, C; B and C get activeId 1 and 2, and used drops from 5 to 3.
void Tween::Compact(Lane& lane) {
    int write = lane.firstHole;
    for (int read = lane.firstHole; read < lane.used; ++read) {
        TweenCasePtr& slot = lane.cases[static_cast<std::size_t>(read)];
        if (!slot) continue;
        // Equal indices mean nothing has shifted yet, as when firstHole points at a slot filled
        // since the last compaction. Otherwise the move leaves the source slot null.
        if (read != write) {
            slot->activeId = write;
            lane.cases[static_cast<std::size_t>(write)] = std::move(slot);
        }
        ++write;
    }
    lane.used = write;
    lane.firstHole = write;
    lane.requiresCompaction = false;
}

// Only queues the case; its slot is released by RemoveKilled. The queue holds a plain pointer, so
// the case must stay referenced until then.
void Tween::MarkForRemoval(TweenCase& tweenCase) {
    Lane& lane = GetLane(tweenCase.tweenType);
    lane.killing.push_back(&tweenCase);
}

// Takes a case out of its lane without killing it, so that it can join another. It must run while
// tweenType still names the old lane, because the lane is looked up from it.
void Tween::Detach(TweenCase& tweenCase) {
    Lane& lane = GetLane(tweenCase.tweenType);
    const int slot = tweenCase.activeId;
    if (slot < 0 || slot >= lane.used) return;
    // The caller keeps the case alive (it re-adds it), so releasing the slot cannot destroy it.
    lane.cases[static_cast<std::size_t>(slot)].reset();
    // Clearing the index is what lets AddTween accept the case again.
    tweenCase.activeId = -1;
    --lane.count;
    // Keeps the lowest hole, so Compact can skip the untouched slots before it.
    lane.firstHole = std::min(lane.firstHole, slot);
    lane.requiresCompaction = true;
    lane.hasActive = lane.count > 0;
}

void Tween::RemoveKilled(Lane& lane) {
    // The queue is tested again each time round, so a kill queued by a destructor during the
    // release below is handled in the same call.
    while (!lane.killing.empty()) {
        TweenCase* tweenCase = lane.killing.back();
        lane.killing.pop_back();
        const int slot = tweenCase->activeId;
        // A case without a slot, for example one detached after being queued, has nothing to
        // release and must not lower the count.
        if (slot < 0 || slot >= lane.used) continue;
        tweenCase->activeId = -1;
        tweenCase->isActive = false;
        --lane.count;
        lane.firstHole = std::min(lane.firstHole, slot);
        lane.requiresCompaction = true;
        // Last: this may destroy the case when nobody else holds it.
        lane.cases[static_cast<std::size_t>(slot)].reset();
    }
    lane.hasActive = lane.count > 0;
}

void Tween::RunPass(TweenType type, float deltaTime, float unscaledDeltaTime, float timeScale) {
    Lane& lane = GetLane(type);
    // Counts passes even when the lane is empty or time stands still.
    ++lane.frame;
    if (lane.hasActive) {
        // Safe to move slots here because the sweep has not started; inPass then stops AddTween
        // from doing so.
        if (lane.requiresCompaction) Compact(lane);
        lane.inPass = true;
        const bool timeStopped = timeScale <= 0.0f;
        // Cases started by callbacks of this pass wait for the next one.
        const int end = lane.used;
        // The second condition covers a callback that shrinks the lane, such as one calling Init.
        for (int i = 0; i < end && i < lane.used; ++i) {
            TweenCase* tweenCase = lane.cases[static_cast<std::size_t>(i)].get();
            if (tweenCase == nullptr || tweenCase->isKilling) continue;

            if (!tweenCase->Validate()) {
                // Skips the rest of the iteration, so neither the final value nor the completion
                // callbacks are applied for a case whose object is gone.
                tweenCase->Kill();
                continue;
            }
            // Pausing and stopped time only hold back progress. The completion check below still
            // runs, so a case already flagged as completed finishes even while paused.
            if (tweenCase->isActive && !tweenCase->isPaused && !(timeStopped && !tweenCase->isUnscaled)) {
                const float frameTime = tweenCase->isUnscaled ? unscaledDeltaTime : deltaTime;
                // The pass that uses up the delay does not carry its surplus over. With delay 0.1
                // and frames of 0.04 the counter goes 0.04, 0.08, 0.12, and state first moves in
                // the fourth pass.
                if (tweenCase->delay > 0.0f && tweenCase->currentDelay < tweenCase->delay) {
                    tweenCase->currentDelay += frameTime;
                } else {
                    if (tweenCase->duration > 0.0f)
                        tweenCase->state =
                            std::clamp(tweenCase->state + frameTime / tweenCase->duration, 0.0f, 1.0f);
                    else
                        tweenCase->state = 1.0f;
                    // state is clamped, so 0.9 plus a step of 0.2 becomes exactly 1 and this
                    // comparison holds. The flag is set before Invoke, which still delivers the
                    // last value.
                    if (tweenCase->state >= 1.0f) tweenCase->isCompleted = true;
                    tweenCase->Invoke(frameTime);
                }
            }
            // A case moved to another pass by its own value callback completes there instead.
            if (tweenCase->isCompleted && !tweenCase->isKilling &&
                lane.cases[static_cast<std::size_t>(i)].get() == tweenCase) {
                // Held for the callbacks: one of them may move or drop every other reference.
                TweenCasePtr keep = lane.cases[static_cast<std::size_t>(i)];
                // The final value is written first, so completion callbacks see the finished
                // state; killing follows them.
                tweenCase->DefaultComplete();
                tweenCase->InvokeCompleteCallbacks();
                tweenCase->Kill();
                if (tweenCase->collection) {
                    // Moving the pointer out ends the case's hold on the collection and leaves
                    // nothing to notify a second time.
                    std::shared_ptr<TweenCaseCollection> collection = std::move(tweenCase->collection);
                    collection->OnTweenCaseCompleted();
                }
            }
        }
        lane.inPass = false;
    }
    // Runs even when nothing was swept, to clear kills queued between passes. inPass is already
    // false, and the resulting holes wait for the next AddTween or pass.
    RemoveKilled(lane);
}

std::shared_ptr<TweenCaseDefault> Tween::DelayedCall(float delay, TweenCallback callback, bool unscaledTime,
                                                     TweenType type) {
    // A delay of zero or less runs the callback before returning and yields null, so callers must
    // check the result before using it.
    if (delay <= 0.0f) {
        if (callback) callback();
        return nullptr;
    }
    // The delay is passed as the case's duration, so the callback fires as its completion.
    auto tweenCase = std::make_shared<TweenCaseDefault>(delay);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    tweenCase->OnComplete(std::move(callback));
    tweenCase->StartTween();
    return tweenCase;
}

std::shared_ptr<TweenCaseNextFrame> Tween::NextFrame(TweenCallback callback, int framesOffset,
                                                     bool unscaledTime, TweenType type) {
    // An empty callback becomes one that does nothing, so a case is still returned and can be
    // waited on or killed.
    auto tweenCase = std::make_shared<TweenCaseNextFrame>(
        callback ? std::move(callback) : TweenCallback([] {}), framesOffset);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    tweenCase->StartTween();
    return tweenCase;
}

std::shared_ptr<TweenCaseFloat> Tween::DoFloat(float start, float result, float time,
                                               TweenFloatCallback callback, float delay, bool unscaledTime,
                                               TweenType type) {
    // start and result are explicit because the value lives with the caller; it receives each step
    // through the callback, and an empty one is replaced by a no-op.
    auto tweenCase = std::make_shared<TweenCaseFloat>(
        start, result, time, callback ? std::move(callback) : TweenFloatCallback([](float) {}));
    tweenCase->SetDelay(delay);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    tweenCase->StartTween();
    return tweenCase;
}

std::shared_ptr<TweenCaseColor> Tween::DoColor(const platform::Color& start, const platform::Color& result,
                                               float time, TweenColorCallback callback, bool unscaledTime,
                                               TweenType type) {
    auto tweenCase = std::make_shared<TweenCaseColor>(
        start, result, time,
        callback ? std::move(callback) : TweenColorCallback([](const platform::Color&) {}));
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    tweenCase->StartTween();
    return tweenCase;
}

// Takes no time or delay, because when it ends is left to the condition.
std::shared_ptr<TweenCaseCondition> Tween::DoWaitForCondition(TweenConditionCallback condition,
                                                              bool unscaledTime, TweenType type) {
    auto tweenCase = std::make_shared<TweenCaseCondition>(std::move(condition));
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    tweenCase->StartTween();
    return tweenCase;
}

// Marks only the cases scheduled now; one added afterwards runs normally. Null slots are holes
// awaiting compaction.
void Tween::Pause(TweenType type) {
    Lane& lane = GetLane(type);
    for (int i = 0; i < lane.used; ++i)
        if (TweenCase* tweenCase = lane.cases[static_cast<std::size_t>(i)].get()) tweenCase->isPaused = true;
}

// Clears the flag on every case in the lane, including those that were paused individually.
void Tween::Resume(TweenType type) {
    Lane& lane = GetLane(type);
    for (int i = 0; i < lane.used; ++i)
        if (TweenCase* tweenCase = lane.cases[static_cast<std::size_t>(i)].get()) tweenCase->isPaused = false;
}

void Tween::PauseAll() {
    for (TweenType type : {TweenType::Update, TweenType::FixedStep, TweenType::LateFrame}) Pause(type);
}

void Tween::ResumeAll() {
    for (TweenType type : {TweenType::Update, TweenType::FixedStep, TweenType::LateFrame}) Resume(type);
}

void Tween::Remove(TweenType type) {
    Lane& lane = GetLane(type);
    for (int i = 0; i < lane.used; ++i)
        if (TweenCase* tweenCase = lane.cases[static_cast<std::size_t>(i)].get()) tweenCase->Kill();
}

void Tween::RemoveAll() {
    for (TweenType type : {TweenType::Update, TweenType::FixedStep, TweenType::LateFrame}) Remove(type);
}

// Returns true only when the case was active at the call; null or inactive cases give false and
// are left alone.
bool Tween::KillActive(const TweenCasePtr& tweenCase) {
    if (!tweenCase || !tweenCase->isActive) return false;
    tweenCase->Kill();
    return true;
}

std::shared_ptr<TweenCaseCollection> Tween::BeginTweenCaseCollection() {
    // Only one collection is open at a time, so a previous one is ended here and not nested.
    if (activeTweenCaseCollection) activeTweenCaseCollection->End();
    activeTweenCaseCollection = std::make_shared<TweenCaseCollection>();
    return activeTweenCaseCollection;
}

void Tween::EndTweenCaseCollection() {
    // Taken out of the static first, so anything scheduled while End runs no longer joins this
    // collection.
    std::shared_ptr<TweenCaseCollection> collection = std::move(activeTweenCaseCollection);
    activeTweenCaseCollection.reset();
    if (collection) collection->End();
}

std::int64_t Tween::Frame(TweenType type) {
    return GetLane(type).frame;
}
int Tween::Count(TweenType type) {
    // Leaves out holes but includes paused cases, and killed ones until RemoveKilled releases
    // them.
    return GetLane(type).count;
}
int Tween::Capacity(TweenType type) {
    // All slots, filled or not: 3 cases in a lane that grew from 0 give 50.
    return static_cast<int>(GetLane(type).cases.size());
}
bool Tween::SystemLogs() {
    return systemLogs;
}

}  // namespace Velmora
