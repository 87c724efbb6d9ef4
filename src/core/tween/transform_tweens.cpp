/*
 * Turns Transform changes into tween cases: each DO function captures a start, builds a case,
 * applies delay, time mode and pass type, and then starts it. Single-value moves, rotations and
 * scales go through Start, which wraps a getter and a setter in a property case. Arcs and
 * two-stage scales need their own Invoke, so they have their own case classes, which Configure
 * starts. Once scheduled, a case is driven by Tween::RunPass, which calls Validate, advances state
 * and calls Invoke, then calls DefaultComplete at the end. The cases keep plain Transform
 * pointers, so the link to the game object has to be checked before each write.
 */
#include "core/tween/transform_tweens.h"

#include <memory>

#include "core/tween/tween_cases.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace Velmora {

using platform::Quaternion;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

namespace {

// Shared path of the plain operations. T is the type being interpolated (float, Vector2, Vector3
// or Quaternion), and the getter and setter must agree on the space they use, world or local.
template <typename T>
TweenCasePtr Start(Transform& target, std::function<T()> getter, std::function<void(const T&)> setter,
                   const T& result, float time, float delay, bool unscaledTime, TweenType type) {
    auto tweenCase = std::make_shared<TweenCaseProperty<T>>(getter, std::move(setter), result, time);
    // Ties the case to the object whose Transform the lambdas point at; they hold a raw pointer
    // and cannot tell by themselves that it is gone.
    tweenCase->SetParentObject(target.gameObject());
    tweenCase->SetDelay(delay);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    // Starting comes last because the type selects the lane the case is scheduled in, and delay
    // and time mode should be in place before its first pass.
    return tweenCase->StartTween();
}

// Does for the custom case classes what Start does for property cases, except for the parent
// object: those classes hold their own TweenTarget links and check them in Validate.
TweenCasePtr Configure(const TweenCasePtr& tweenCase, float delay, bool unscaledTime, TweenType type) {
    tweenCase->SetDelay(delay);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    return tweenCase->StartTween();
}

// The arc's controls sit above the ends, pushed sideways (relative to the direction of travel) and
// spread along it, so items flying to the same place do not all trace one curve.
struct BezierControls {
    Vector3 control1;
    Vector3 control2;
};

// Builds both control points from one shared offset. Travelling 10 units along forward from the
// origin with upOffset 3, rightOffset 1 and spreads 2 and -2, control1 is 1 right, 3 up, 2
// forward, and control2 is 1 right, 3 up, 8 forward.
BezierControls Controls(const Vector3& start, const Vector3& end, float upOffset, float rightOffset,
                        float spread1, float spread2) {
    const Vector3 d = end - start;
    const Vector3 n = platform::Normalized(d);
    // The shortest rotation from forward to the travel direction carries the right axis along with
    // it. When the ends coincide there is no direction to rotate to, so identity is used and
    // sideways means world right.
    const Quaternion turn =
        glm::length(d) > 1e-5f ? glm::rotation(platform::vec3::forward, n) : platform::quat::identity;
    const Vector3 side = turn * platform::vec3::right;
    const Vector3 lift = platform::vec3::up * upOffset + side * rightOffset;
    // Both spreads run along the travel direction, so a positive spread2 puts the second control
    // beyond the end and a negative spread1 puts the first one behind the start.
    return {start + lift + n * spread1, end + lift + n * spread2};
}

// Moves a Transform along a cubic arc to a fixed point, or to another Transform when end_ is set.
// The start is captured at construction, so a delay does not make the case pick up a later
// position.
class TweenCaseBezier final : public TweenCase {
public:
    TweenCaseBezier(Transform& target, Transform* end, const Vector3& result, float upOffset,
                    float rightOffset, float time)
        : target_(&target),
          end_(end),
          targetLink_(target.gameObject()),
          startValue_(target.position()),
          resultValue_(end ? end->position() : result),
          upOffset_(upOffset),
          rightOffset_(rightOffset),
          spread1_(platform::Random::Range(-2.0f, 2.0f)),
          spread2_(platform::Random::Range(-2.0f, 2.0f)) {
        // With a fixed destination endLink_ stays default-constructed, and Validate must not
        // consult it.
        if (end_) endLink_ = TweenTarget(end_->gameObject());
        duration = time;
        controls_ = Controls(startValue_, resultValue_, upOffset_, rightOffset_, spread1_, spread2_);
    }

    // RunPass calls this before Invoke, so both raw pointers are checked ahead of their use in
    // that pass. A vanished end stops the case as surely as a vanished target.
    bool Validate() override { return targetLink_.Exists() && (!end_ || endLink_.Exists()); }

    void Invoke(float) override {
        if (end_) {
            // The controls depend on the end, so both must be refreshed together; a new end with
            // old controls would bend the arc towards the former place. The start and the random
            // spreads stay fixed, which keeps the shape steady while the end moves.
            resultValue_ = end_->position();
            controls_ = Controls(startValue_, resultValue_, upOffset_, rightOffset_, spread1_, spread2_);
        }
        target_->SetPosition(BezierPoint(startValue_, controls_.control1, controls_.control2, resultValue_,
                                         Interpolate(state)));
    }

    // Places the target exactly on the end, whatever value the easing gave for the last step. A
    // followed end is read again, since resultValue_ dates from the last Invoke.
    void DefaultComplete() override { target_->SetPosition(end_ ? end_->position() : resultValue_); }

private:
    Transform* target_;
    Transform* end_;
    TweenTarget targetLink_;
    TweenTarget endLink_;
    Vector3 startValue_;
    Vector3 resultValue_;
    float upOffset_;
    float rightOffset_;
    // Drawn once per case. Drawing them again on every pass would make a followed arc jitter.
    float spread1_;
    float spread2_;
    BezierControls controls_;
};

// Runs two scale stages on a single state running from 0 to 1, so pausing, delay and completion
// work as for one tween. The second stage starts from first_, not from the scale read back from
// the Transform.
class TweenCasePushScale final : public TweenCase {
public:
    TweenCasePushScale(Transform& target, const Vector3& first, const Vector3& second, float firstTime,
                       float secondTime, Ease::Type firstEase, Ease::Type secondEase)
        : target_(&target),
          link_(target.gameObject()),
          startValue_(target.localScale()),
          first_(first),
          second_(second),
          firstTime_(firstTime),
          secondTime_(secondTime),
          firstEase_(&Ease::GetFunction(firstEase)),
          secondEase_(&Ease::GetFunction(secondEase)) {
        // RunPass advances state over this sum, and Invoke turns state back into seconds to find
        // the stage.
        duration = firstTime + secondTime;
    }

    bool Validate() override { return link_.Exists(); }

    void Invoke(float) override {
        // With times 0.2 and 0.3 the duration is 0.5. State 0.2 gives 0.1 s, halfway through the
        // first stage; state 0.7 gives 0.35 s, which is 0.15 / 0.3, halfway through the second.
        const float elapsed = state * duration;
        // A zero firstTime goes straight to the second stage, so the start scale is never blended
        // in and the division below is not reached.
        if (elapsed < firstTime_ && firstTime_ > 0.0f) {
            target_->SetLocalScale(
                TweenLerp(startValue_, first_, firstEase_->Interpolate(elapsed / firstTime_)));
        } else {
            // A zero secondTime counts as finished, which avoids dividing by zero. The upper limit
            // of 1 on the next line absorbs rounding in elapsed.
            const float p = secondTime_ > 0.0f ? (elapsed - firstTime_) / secondTime_ : 1.0f;
            target_->SetLocalScale(TweenLerp(first_, second_, secondEase_->Interpolate(std::min(p, 1.0f))));
        }
    }

    void DefaultComplete() override { target_->SetLocalScale(second_); }

private:
    Transform* target_;
    TweenTarget link_;
    Vector3 startValue_;
    Vector3 first_;
    Vector3 second_;
    float firstTime_;
    float secondTime_;
    // The cases keep only addresses, so the function objects returned by Ease::GetFunction must
    // outlive them.
    const Ease::IEasingFunction* firstEase_;
    const Ease::IEasingFunction* secondEase_;
};

}  // namespace

// The four weights add up to 1, at t = 0.5 being 0.125, 0.375, 0.375 and 0.125. With level ends
// and both controls lifted by 4, the midpoint is therefore 3 high, not 4. t is not clamped, so an
// easing that overshoots carries the point past the end.
Vector3 BezierPoint(const Vector3& start, const Vector3& control1, const Vector3& control2,
                    const Vector3& end, float t) {
    const float u = 1.0f - t;
    return u * u * u * start + 3.0f * u * u * t * control1 + 3.0f * u * t * t * control2 + t * t * t * end;
}

TweenCasePtr DOMove(Transform& target, const Vector3& result, float time, float delay, bool unscaledTime,
                    TweenType type) {
    // The lambdas capture this pointer by value; capturing the reference parameter by reference
    // would tie them to a call that has already returned.
    Transform* t = &target;
    return Start<Vector3>(
        target, [t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, result, time,
        delay, unscaledTime, type);
}

TweenCasePtr DOMoveY(Transform& target, float result, float time, float delay, bool unscaledTime,
                     TweenType type) {
    Transform* t = &target;
    return Start<float>(
        target, [t] { return t->position().y; },
        [t](const float& y) {
            // The position is read afresh on each write so that only Y is replaced, and whatever
            // else moves X or Z meanwhile keeps its effect.
            Vector3 p = t->position();
            p.y = y;
            t->SetPosition(p);
        },
        result, time, delay, unscaledTime, type);
}

TweenCasePtr DOMoveXZ(Transform& target, float x, float z, float time, float delay, bool unscaledTime,
                      TweenType type) {
    Transform* t = &target;
    return Start<Vector2>(
        target, [t] { return Vector2(t->position().x, t->position().z); },
        [t](const Vector2& xz) {
            // The Vector2 carries world Z in its y component, matching the getter and the result
            // built below. Y of the position is left as found.
            Vector3 p = t->position();
            p.x = xz.x;
            p.z = xz.y;
            t->SetPosition(p);
        },
        Vector2(x, z), time, delay, unscaledTime, type);
}

TweenCasePtr DOLocalMove(Transform& target, const Vector3& result, float time, float delay, bool unscaledTime,
                         TweenType type) {
    Transform* t = &target;
    return Start<Vector3>(
        target, [t] { return t->localPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, result,
        time, delay, unscaledTime, type);
}

TweenCasePtr DOBezierMove(Transform& target, const Vector3& result, float upOffset, float rightOffset,
                          float time, float delay, bool unscaledTime, TweenType type) {
    // The null end selects the fixed destination, so result is used as given and the controls are
    // computed only once.
    return Configure(std::make_shared<TweenCaseBezier>(target, nullptr, result, upOffset, rightOffset, time),
                     delay, unscaledTime, type);
}

TweenCasePtr DOBezierFollow(Transform& target, Transform& end, float upOffset, float rightOffset, float time,
                            float delay, bool unscaledTime, TweenType type) {
    // end.position() only fills the result parameter; the constructor reads the position from the
    // end pointer itself.
    return Configure(
        std::make_shared<TweenCaseBezier>(target, &end, end.position(), upOffset, rightOffset, time), delay,
        unscaledTime, type);
}

TweenCasePtr DORotate(Transform& target, const Vector3& euler, float time, float delay, bool unscaledTime,
                      TweenType type) {
    // The angles become one target orientation here, so the tween blends orientations and not
    // three separate angles.
    return DORotate(target, platform::quat::Euler(euler), time, delay, unscaledTime, type);
}

TweenCasePtr DORotate(Transform& target, const Quaternion& result, float time, float delay, bool unscaledTime,
                      TweenType type) {
    Transform* t = &target;
    return Start<Quaternion>(
        target, [t] { return t->rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); }, result, time,
        delay, unscaledTime, type);
}

TweenCasePtr DOLocalRotate(Transform& target, const Vector3& euler, float time, float delay,
                           bool unscaledTime, TweenType type) {
    return DOLocalRotate(target, platform::quat::Euler(euler), time, delay, unscaledTime, type);
}

TweenCasePtr DOLocalRotate(Transform& target, const Quaternion& result, float time, float delay,
                           bool unscaledTime, TweenType type) {
    Transform* t = &target;
    return Start<Quaternion>(
        target, [t] { return t->localRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); },
        result, time, delay, unscaledTime, type);
}

TweenCasePtr DOLookAt(Transform& target, const Vector3& point, float time, float delay, bool unscaledTime,
                      TweenType type) {
    // Worked out once at the call, before any delay, so later movement of the target does not
    // alter the final rotation.
    const Vector3 direction = point - target.position();
    // Facing a point one already stands on keeps the current rotation.
    const Quaternion result = platform::SqrMagnitude(direction) > 1e-10f
                                  ? platform::quat::LookRotation(direction)
                                  : target.rotation();
    return DORotate(target, result, time, delay, unscaledTime, type);
}

TweenCasePtr DOScale(Transform& target, const Vector3& result, float time, float delay, bool unscaledTime,
                     TweenType type) {
    Transform* t = &target;
    return Start<Vector3>(
        target, [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, result, time,
        delay, unscaledTime, type);
}

TweenCasePtr DOScale(Transform& target, float result, float time, float delay, bool unscaledTime,
                     TweenType type) {
    // Vector3(result) puts the same value on all three axes, so this reaches a uniform scale even
    // from an uneven start.
    return DOScale(target, Vector3(result), time, delay, unscaledTime, type);
}

namespace {

// The axis is an index into Vector3: 0 for X, 1 for Y, 2 for Z; nothing checks it here.
TweenCasePtr ScaleAxis(Transform& target, int axis, float result, float time, float delay, bool unscaledTime,
                       TweenType type) {
    Transform* t = &target;
    return Start<float>(
        target, [t, axis] { return t->localScale()[axis]; },
        [t, axis](const float& v) {
            // Reading the whole scale before changing one component lets tweens of different axes
            // run on the same object without overwriting each other.
            Vector3 s = t->localScale();
            s[axis] = v;
            t->SetLocalScale(s);
        },
        result, time, delay, unscaledTime, type);
}

}  // namespace

TweenCasePtr DOScaleX(Transform& target, float result, float time, float delay, bool unscaledTime,
                      TweenType type) {
    return ScaleAxis(target, 0, result, time, delay, unscaledTime, type);
}

TweenCasePtr DOScaleY(Transform& target, float result, float time, float delay, bool unscaledTime,
                      TweenType type) {
    return ScaleAxis(target, 1, result, time, delay, unscaledTime, type);
}

TweenCasePtr DOScaleZ(Transform& target, float result, float time, float delay, bool unscaledTime,
                      TweenType type) {
    return ScaleAxis(target, 2, result, time, delay, unscaledTime, type);
}

TweenCasePtr DOPushScale(Transform& target, const Vector3& firstScale, const Vector3& secondScale,
                         float firstTime, float secondTime, Ease::Type firstEase, Ease::Type secondEase,
                         float delay, bool unscaledTime, TweenType type) {
    return Configure(std::make_shared<TweenCasePushScale>(target, firstScale, secondScale, firstTime,
                                                          secondTime, firstEase, secondEase),
                     delay, unscaledTime, type);
}

TweenCasePtr DOPushScale(Transform& target, float firstScale, float secondScale, float firstTime,
                         float secondTime, Ease::Type firstEase, Ease::Type secondEase, float delay,
                         bool unscaledTime, TweenType type) {
    // Each single number is spread over three axes, so both stages end in a uniform scale.
    return DOPushScale(target, Vector3(firstScale), Vector3(secondScale), firstTime, secondTime, firstEase,
                       secondEase, delay, unscaledTime, type);
}

}  // namespace Velmora
