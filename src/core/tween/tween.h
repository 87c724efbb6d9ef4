#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/tween/tween_case.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace Velmora {

class TweenCaseDefault;
class TweenCaseFloat;
class TweenCaseColor;
class TweenCaseCondition;
class TweenCaseNextFrame;

/// Receives the eased value of a float tween on every pass.
using TweenFloatCallback = std::function<void(float)>;
/// Receives the eased colour of a colour tween on every pass.
using TweenColorCallback = std::function<void(const platform::Color&)>;
/// Tells a condition case whether it may complete.
using TweenConditionCallback = std::function<bool()>;

/// The scheduler of delayed calls, next-frame calls and tweens. All state is process-wide; each update type
/// has a preallocated array of running cases, so a pass allocates nothing. The component (one, on the
/// start-up object that survives scene changes) runs the passes from the engine's frame and hosts the
/// framework's timed routines; the static operations work without it (tests drive RunPass directly).
class Tween : public platform::Component {
public:
    Tween();
    ~Tween() override;

    /// The per-frame pass on scaled frame time.
    void Update() override;
    /// The physics-step pass on the fixed step.
    void FixedUpdate() override;
    /// The late pass, after every Update of the frame.
    void LateUpdate() override;

    /// The scheduler component, or null before the start-up module created it.
    static Tween* Instance() { return instance; }

    /// Runs a timed routine on the scheduler's component (it survives scene changes). Without the
    /// component it runs on the engine unowned, with a warning; without an engine it is dropped.
    static platform::RoutineHandle InvokeCoroutine(platform::Routine routine);
    /// Stops a routine started by InvokeCoroutine and clears the handle.
    static void StopCustomCoroutine(platform::RoutineHandle& handle);

    /// Sizes the arrays (per-frame, physics-step, late) and clears every running case.
    static void Init(int tweensUpdateCount, int tweensFixedUpdateCount, int tweensLateUpdateCount,
                     bool systemLogs);

    /// Runs one pass of `type`: `deltaTime` is the scaled and `unscaledDeltaTime` the real time of the
    /// frame (or step); with `timeScale` 0 scaled cases are frozen.
    static void RunPass(TweenType type, float deltaTime, float unscaledDeltaTime, float timeScale);

    /// Calls `callback` after `delay` seconds; with a delay of 0 or less calls it at once and returns null.
    static std::shared_ptr<TweenCaseDefault> DelayedCall(float delay, TweenCallback callback,
                                                         bool unscaledTime = false,
                                                         TweenType type = TweenType::Update);
    /// Calls `callback` on the first pass of `type` whose frame counter reached the current one +
    /// framesOffset.
    static std::shared_ptr<TweenCaseNextFrame> NextFrame(TweenCallback callback, int framesOffset = 1,
                                                         bool unscaledTime = false,
                                                         TweenType type = TweenType::Update);
    /// Passes start + (result − start) · eased progress to `callback` every pass, and `result` at the end.
    static std::shared_ptr<TweenCaseFloat> DoFloat(float start, float result, float time,
                                                   TweenFloatCallback callback, float delay = 0.0f,
                                                   bool unscaledTime = false,
                                                   TweenType type = TweenType::Update);
    /// Passes the eased colour between `start` and `result` to `callback` every pass.
    static std::shared_ptr<TweenCaseColor> DoColor(const platform::Color& start,
                                                   const platform::Color& result, float time,
                                                   TweenColorCallback callback, bool unscaledTime = false,
                                                   TweenType type = TweenType::Update);
    /// Completes on the first pass on which `condition` returns true.
    static std::shared_ptr<TweenCaseCondition> DoWaitForCondition(TweenConditionCallback condition,
                                                                  bool unscaledTime = false,
                                                                  TweenType type = TweenType::Update);

    /// Pauses every case of `type`.
    static void Pause(TweenType type);
    /// Resumes every case of `type`.
    static void Resume(TweenType type);
    static void PauseAll();
    static void ResumeAll();
    /// Kills every case of `type`.
    static void Remove(TweenType type);
    /// Kills every case (scene changes do this).
    static void RemoveAll();
    /// Kills `tweenCase` when it exists and is active; says whether it did.
    static bool KillActive(const TweenCasePtr& tweenCase);

    /// From now until EndTweenCaseCollection every started case also joins the returned collection.
    static std::shared_ptr<TweenCaseCollection> BeginTweenCaseCollection();
    /// Stops recording; the collection may now complete.
    static void EndTweenCaseCollection();

    /// Passes run so far of `type`.
    static std::int64_t Frame(TweenType type);
    /// Running cases of `type` (killed ones count until the end of their pass).
    static int Count(TweenType type);
    /// Slots preallocated for `type`.
    static int Capacity(TweenType type);
    static bool SystemLogs();

    /// Adds a started case to the array of `type`, growing it (with a warning) when full.
    static void AddTween(const TweenCasePtr& tweenCase, TweenType type);

private:
    friend class TweenCase;

    struct Lane {
        std::vector<TweenCasePtr> cases;  // slots; [0, used) may hold holes until compacted
        std::vector<TweenCase*> killing;  // reserved to the slot count, so marking never allocates
        int count = 0;                    // cases in the slots
        int used = 0;                     // one past the highest slot in use
        int firstHole = 0;                // lowest empty slot below `used`
        bool hasActive = false;
        bool requiresCompaction = false;
        bool inPass = false;
        std::int64_t frame = 0;
    };

    static Lane& GetLane(TweenType type);
    static void Resize(Lane& lane, int capacity);
    static void Compact(Lane& lane);
    static void RemoveKilled(Lane& lane);
    static void MarkForRemoval(TweenCase& tweenCase);
    static void Detach(TweenCase& tweenCase);
    static void ResetState();

    static Tween* instance;
    static Lane lanes[3];
    static bool systemLogs;
    static std::shared_ptr<TweenCaseCollection> activeTweenCaseCollection;
    static bool warnedWithoutComponent;
};

}  // namespace Velmora
