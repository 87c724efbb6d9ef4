#pragma once

#include <memory>
#include <utility>

#include "core/tween/animation_curve.h"
#include "core/tween/ease.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "platform/component.h"
#include "platform/game_object.h"

namespace Velmora {

/// How a looping component tween follows one pass with the next.
enum class LoopType {
    Repeat = 0,     ///< the same pass again
    Yoyo = 1,       ///< back the other way
    Increment = 2,  ///< on from the end by the same step
};

/// Which way a looping component tween runs relative to the object's initial value.
enum class LoopTweenType {
    From = 0,  ///< from the set value to the initial value
    To = 1,    ///< from the initial value to the set value
};

/// A component that keeps animating one value of its object in passes: `duration`, `delay` before the
/// first pass, `easing` (or `curve` when `useCurve` is set), `loopType`, `type` and `loopAmount` (passes to
/// run; 0 or less loops for ever). Enabling starts it afresh; disabling kills the running pass.
template <typename Target, typename Value>
class LoopTween : public platform::Component {
public:
    ~LoopTween() override { Tween::KillActive(tweenCase); }

    void Awake() override { initialValue = GetValue(); }

    void OnEnable() override {
        Tween::KillActive(tweenCase);
        if (type == LoopTweenType::From) {
            startValue = value;
            endValue = initialValue;
        } else {
            startValue = initialValue;
            endValue = value;
        }
        passNumber = 0;
        if (delay > 0.0f)
            tweenCase = Tween::DelayedCall(delay, [this] { StartPass(); });
        else
            StartPass();
    }

    void OnDisable() override {
        Tween::KillActive(tweenCase);
        tweenCase.reset();
    }

    float duration = 1.0f;
    float delay = 0.0f;
    Ease::Type easing = Ease::Type::Linear;
    bool useCurve = false;
    AnimationCurve curve;
    LoopType loopType = LoopType::Repeat;
    LoopTweenType type = LoopTweenType::To;
    int loopAmount = 0;
    /// The set value (the end for `To`, the start for `From`).
    Value value{};

    /// Passes started since the last enable.
    int PassNumber() const { return passNumber; }
    const TweenCasePtr& RunningCase() const { return tweenCase; }

protected:
    virtual Target& GetTarget() = 0;
    virtual Value GetValue() = 0;
    virtual void SetValue(const Value& newValue) = 0;

private:
    void StartPass() {
        ++passNumber;
        SetValue(startValue);
        // The pass starts from the stored start, not from reading the object back: a read may normalise
        // the value (Euler angles come back in 0..360), which would undo an Increment.
        auto pass = std::make_shared<TweenCaseProperty<Value>>([start = startValue] { return start; },
                                                               [this](const Value& v) { SetValue(v); },
                                                               endValue, duration);
        pass->SetParentObject(gameObject());
        if (useCurve)
            pass->SetCurveEasing(curve);
        else
            pass->SetEasing(easing);
        pass->OnComplete([this] { OnPassComplete(); });
        tweenCase = pass->StartTween();
    }

    void OnPassComplete() {
        if (loopAmount > 0 && passNumber >= loopAmount) return;
        switch (loopType) {
            case LoopType::Repeat:
                break;
            case LoopType::Yoyo:
                std::swap(startValue, endValue);
                break;
            case LoopType::Increment: {
                const Value step = endValue - startValue;
                startValue = endValue;
                endValue = endValue + step;
                break;
            }
        }
        StartPass();
    }

    Value initialValue{};
    Value startValue{};
    Value endValue{};
    int passNumber = 0;
    TweenCasePtr tweenCase;
};

}  // namespace Velmora
