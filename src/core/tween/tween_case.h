#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/tween/animation_curve.h"
#include "core/tween/ease.h"

namespace Velmora {

/// Which pass of the scheduler advances a case.
enum class TweenType {
    Update = 0,     ///< every frame
    FixedStep = 1,  ///< every physics step
    LateFrame = 2,  ///< late in every frame
};

class TweenCase;
class TweenCaseCollection;
/// Cases are shared: the scheduler keeps a running case alive, callers may keep it to kill it early.
using TweenCasePtr = std::shared_ptr<TweenCase>;
/// A parameterless callback run when a case completes.
using TweenCallback = std::function<void()>;

/// One running animation or timer of the scheduler. Cases are always created with std::make_shared
/// (the Tween operations do this) and started at once; a completed or killed case is never restarted.
class TweenCase : public std::enable_shared_from_this<TweenCase> {
public:
    TweenCase() = default;
    TweenCase(const TweenCase&) = delete;
    TweenCase& operator=(const TweenCase&) = delete;
    virtual ~TweenCase() = default;

    /// Registers the case with the scheduler (once) and returns it.
    virtual TweenCasePtr StartTween();
    /// False when the animated object is gone; the scheduler then kills the case silently.
    virtual bool Validate() { return true; }
    /// Applies the value for the current state.
    virtual void Invoke(float deltaTime) = 0;
    /// Applies the final value.
    virtual void DefaultComplete() = 0;

    /// Uses a built-in easing curve.
    TweenCasePtr SetEasing(Ease::Type type);
    /// Uses a curve asset sampled at the case's progress (the curve is copied).
    TweenCasePtr SetCurveEasing(const AnimationCurve& curve);
    /// Uses a function such as one from Ease::GetCustomEasingFunction; null keeps the current easing.
    TweenCasePtr SetCustomEasing(const Ease::IEasingFunction* function);
    /// Sets the delay before the case starts moving and restarts the elapsed delay.
    TweenCasePtr SetDelay(float delay);
    /// Sets the duration in seconds.
    TweenCasePtr SetTime(float duration);
    /// Moves the case to the pass of `type`.
    TweenCasePtr SetType(TweenType type);
    /// Advances with real time (true) or scaled time (false).
    TweenCasePtr SetUnscaledMode(bool unscaled);
    /// Adds a completion callback; callbacks run in the order they were added.
    TweenCasePtr OnComplete(TweenCallback callback);
    /// Stops advancing until Resume.
    TweenCasePtr Pause();
    /// Continues after Pause.
    TweenCasePtr Resume();
    /// Unpauses and jumps to the end; the final value and the callbacks follow at the next pass.
    TweenCasePtr Complete();
    /// Stops the case without its completion callbacks; a second call does nothing.
    TweenCasePtr Kill();
    /// Eased value of `p` by this case's easing.
    float Interpolate(float p) const { return easeFunction->Interpolate(p); }

    /// Slot in the scheduler's array, −1 when not scheduled.
    int ActiveId() const { return activeId; }
    TweenType GetTweenType() const { return tweenType; }
    float Duration() const { return duration; }
    float Delay() const { return delay; }
    float CurrentDelay() const { return currentDelay; }
    /// Linear progress 0..1.
    float State() const { return state; }
    bool IsActive() const { return isActive; }
    bool IsPaused() const { return isPaused; }
    bool IsUnscaled() const { return isUnscaled; }
    bool IsCompleted() const { return isCompleted; }
    bool IsKilling() const { return isKilling; }

protected:
    int activeId = -1;
    TweenType tweenType = TweenType::Update;
    float duration = 0.0f;
    float delay = 0.0f;
    float currentDelay = 0.0f;
    float state = 0.0f;
    bool isActive = false;
    bool isPaused = false;
    bool isUnscaled = false;
    bool isCompleted = false;
    bool isKilling = false;
    const Ease::IEasingFunction* easeFunction = &Ease::GetFunction(Ease::Type::Linear);
    std::vector<TweenCallback> onCompleteCallback;

private:
    friend class Tween;
    friend class TweenCaseCollection;

    // Runs the completion callbacks once; callbacks added while they run are dropped, the case is done.
    void InvokeCompleteCallbacks();
    TweenCasePtr Self();

    std::unique_ptr<Ease::CurveEasingFunction> ownCurve;
    std::shared_ptr<TweenCaseCollection> collection;
    bool wasStarted = false;
};

}  // namespace Velmora
