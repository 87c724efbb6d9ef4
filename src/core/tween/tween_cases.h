#pragma once

#include <cfloat>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/tween/tween.h"
#include "core/tween/tween_case.h"
#include "core/tween/tween_object_guard.h"
#include "platform/math.h"

// The target-free case kinds and the generic property case; the cases bound to scene objects build on
// TweenCaseProperty in their own files.

namespace Velmora {

/// A timer without a target; completion callbacks do the work.
class TweenCaseDefault final : public TweenCase {
public:
    explicit TweenCaseDefault(float time) { duration = time; }
    void Invoke(float) override {}
    void DefaultComplete() override {}
};

/// A float from start to result passed to a callback on every pass.
class TweenCaseFloat final : public TweenCase {
public:
    TweenCaseFloat(float start, float result, float time, TweenFloatCallback callback)
        : startValue(start), resultValue(result), callback_(std::move(callback)) {
        duration = time;
    }
    void Invoke(float) override { callback_(startValue + (resultValue - startValue) * Interpolate(state)); }
    void DefaultComplete() override { callback_(resultValue); }

    float startValue;
    float resultValue;

private:
    TweenFloatCallback callback_;
};

/// A colour from start to result passed to a callback on every pass.
class TweenCaseColor final : public TweenCase {
public:
    TweenCaseColor(const platform::Color& start, const platform::Color& result, float time,
                   TweenColorCallback callback)
        : startValue(start), resultValue(result), callback_(std::move(callback)) {
        duration = time;
    }
    void Invoke(float) override;
    void DefaultComplete() override { callback_(resultValue); }

    platform::Color startValue;
    platform::Color resultValue;

private:
    TweenColorCallback callback_;
};

/// Completes on the first pass on which its predicate holds; time never completes it.
class TweenCaseCondition final : public TweenCase {
public:
    explicit TweenCaseCondition(TweenConditionCallback condition) : condition_(std::move(condition)) {
        duration = FLT_MAX;
    }
    void Invoke(float) override;
    void DefaultComplete() override {}

private:
    TweenConditionCallback condition_;
};

/// Runs its callback on the first pass of its type whose frame counter reached `resultFrame`.
class TweenCaseNextFrame final : public TweenCase {
public:
    TweenCaseNextFrame(TweenCallback callback, int framesOffset);
    TweenCasePtr StartTween() override;
    void Invoke(float) override;
    void DefaultComplete() override { callback_(); }

    int FramesOffset() const { return framesOffset_; }
    std::int64_t ResultFrame() const { return resultFrame_; }

private:
    TweenCallback callback_;
    int framesOffset_;
    std::int64_t resultFrame_ = 0;
};

/// Interpolation used by the property cases: linear for vectors and colours, spherical for rotations.
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline platform::Vector2 TweenLerp(const platform::Vector2& a, const platform::Vector2& b, float t) {
    return a + (b - a) * t;
}
inline platform::Vector3 TweenLerp(const platform::Vector3& a, const platform::Vector3& b, float t) {
    return a + (b - a) * t;
}
inline platform::Vector4 TweenLerp(const platform::Vector4& a, const platform::Vector4& b, float t) {
    return a + (b - a) * t;
}
inline platform::Color TweenLerp(const platform::Color& a, const platform::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// Unclamped slerp, so overshooting curves (back, elastic) swing past the target and return.
platform::Quaternion TweenLerp(const platform::Quaternion& a, const platform::Quaternion& b, float t);

/// Any property reached through a getter and a setter: captures the value at creation as its start and
/// sets start → result along the easing. The case stops silently once its scene object is gone (when it
/// is bound to one) or its `alive` check fails.
template <typename T>
class TweenCaseProperty : public TweenCase {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    using Alive = std::function<bool()>;

    TweenCaseProperty(const Getter& getter, Setter setter, const T& result, float time, Alive alive = {})
        : startValue(getter()), resultValue(result), setter_(std::move(setter)), alive_(std::move(alive)) {
        duration = time;
    }

    /// Binds the case to the scene object it animates.
    void SetParentObject(platform::GameObject& object) { parentObject = TweenTarget(object); }
    /// Binds the case to the component it animates (it also ends when that component is removed).
    void SetParentObject(platform::Component& component) { parentObject = TweenTarget(component); }

    bool Validate() override {
        return (!parentObject.IsBound() || parentObject.Exists()) && (!alive_ || alive_());
    }
    void Invoke(float) override { setter_(TweenLerp(startValue, resultValue, Interpolate(state))); }
    void DefaultComplete() override { setter_(resultValue); }

    T startValue;
    T resultValue;

protected:
    Setter setter_;
    Alive alive_;
    TweenTarget parentObject;
};

/// Tweens any property from its current value (read by `getter`) to `result` through `setter`.
template <typename T>
std::shared_ptr<TweenCaseProperty<T>> DoProperty(std::function<T()> getter,
                                                 std::function<void(const T&)> setter, const T& result,
                                                 float time, float delay = 0.0f, bool unscaledTime = false,
                                                 TweenType type = TweenType::Update,
                                                 std::function<bool()> alive = {}) {
    auto tweenCase = std::make_shared<TweenCaseProperty<T>>(std::move(getter), std::move(setter), result,
                                                            time, std::move(alive));
    tweenCase->SetDelay(delay);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    tweenCase->StartTween();
    return tweenCase;
}

}  // namespace Velmora
