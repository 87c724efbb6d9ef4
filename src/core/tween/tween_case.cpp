/*
 * Implements the chainable controls of a tween: the setters store a value and return a shared
 * pointer to the same case, obtained through Self. StartTween hands the case to the scheduler
 * once, while Complete only sets flags and progress for a later pass to act on. Once isKilling is
 * set, neither Complete nor Kill changes anything more.
 */
#include "core/tween/tween_case.h"

#include "core/tween/tween.h"
#include "platform/log.h"

namespace Velmora {

TweenCasePtr TweenCase::Self() {
    // lock() yields null when no shared_ptr owns the case, for example inside a constructor, where
    // shared_from_this would throw.
    TweenCasePtr self = weak_from_this().lock();
    return self;
}

TweenCasePtr TweenCase::StartTween() {
    TweenCasePtr self = Self();
    if (!self) {
        platform::Log::Error("[Tween]: A tween case must be created with std::make_shared to be started.");
        return nullptr;
    }
    if (wasStarted) return self;
    wasStarted = true;
    Tween::AddTween(self, tweenType);
    return self;
}

TweenCasePtr TweenCase::SetEasing(Ease::Type type) {
    easeFunction = &Ease::GetFunction(type);
    // The old curve is freed only after easeFunction points elsewhere, so the pointer never refers
    // to a destroyed curve.
    ownCurve.reset();
    return Self();
}

TweenCasePtr TweenCase::SetCurveEasing(const AnimationCurve& curve) {
    ownCurve = std::make_unique<Ease::CurveEasingFunction>(curve);
    easeFunction = ownCurve.get();
    return Self();
}

TweenCasePtr TweenCase::SetCustomEasing(const Ease::IEasingFunction* function) {
    if (function != nullptr) {
        // Only the address is kept, so the function must outlive this case.
        easeFunction = function;
        ownCurve.reset();
    }
    return Self();
}

TweenCasePtr TweenCase::SetDelay(float newDelay) {
    delay = newDelay;
    currentDelay = 0.0f;
    return Self();
}

TweenCasePtr TweenCase::SetTime(float newDuration) {
    duration = newDuration;
    return Self();
}

TweenCasePtr TweenCase::SetType(TweenType type) {
    if (type == tweenType) return Self();
    // A scheduled case is detached while tweenType still names its old pass, then added under the
    // new one. A case not yet started just stores the type, which StartTween passes on later.
    if (activeId >= 0 && !isKilling) {
        Tween::Detach(*this);
        tweenType = type;
        Tween::AddTween(Self(), type);
    } else {
        tweenType = type;
    }
    return Self();
}

TweenCasePtr TweenCase::SetUnscaledMode(bool unscaled) {
    isUnscaled = unscaled;
    return Self();
}

TweenCasePtr TweenCase::OnComplete(TweenCallback callback) {
    if (callback) onCompleteCallback.push_back(std::move(callback));
    return Self();
}

TweenCasePtr TweenCase::Pause() {
    isPaused = true;
    return Self();
}

TweenCasePtr TweenCase::Resume() {
    isPaused = false;
    return Self();
}

TweenCasePtr TweenCase::Complete() {
    if (isKilling) return Self();
    isPaused = false;
    state = 1.0f;
    isCompleted = true;
    return Self();
}

TweenCasePtr TweenCase::Kill() {
    if (!isKilling) {
        isKilling = true;
        isActive = false;
        if (activeId >= 0) Tween::MarkForRemoval(*this);
    }
    return Self();
}

void TweenCase::InvokeCompleteCallbacks() {
    // Moved out first: a callback may add callbacks, kill this case or drop the last other reference to it.
    std::vector<TweenCallback> callbacks = std::move(onCompleteCallback);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    onCompleteCallback.clear();
    for (TweenCallback& callback : callbacks) callback();
}

}  // namespace Velmora
