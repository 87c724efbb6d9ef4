/*
 * Drives the colour, condition and next-frame cases and interpolates rotations. The last two
 * finish by setting isCompleted in Invoke, since a duration of FLT_MAX keeps time from ending
 * them.
 */
#include "core/tween/tween_cases.h"

#include <cmath>

namespace Velmora {

void TweenCaseColor::Invoke(float) {
    callback_(TweenLerp(startValue, resultValue, Interpolate(state)));
}

void TweenCaseCondition::Invoke(float) {
    if (condition_ && condition_()) {
        state = 1.0f;
        isCompleted = true;
    }
}

TweenCaseNextFrame::TweenCaseNextFrame(TweenCallback callback, int framesOffset)
    : callback_(std::move(callback)), framesOffset_(framesOffset) {
    duration = FLT_MAX;
}

TweenCasePtr TweenCaseNextFrame::StartTween() {
    // The counter belongs to the current tweenType, so the type must be set before starting. At
    // frame 10 with an offset of 1, the case completes at 11.
    resultFrame_ = Tween::Frame(tweenType) + framesOffset_;
    return TweenCase::StartTween();
}

void TweenCaseNextFrame::Invoke(float) {
    if (Tween::Frame(tweenType) >= resultFrame_) {
        state = 1.0f;
        isCompleted = true;
    }
}

platform::Quaternion TweenLerp(const platform::Quaternion& a, const platform::Quaternion& b, float t) {
    if (t == 0.0f) return a;
    float cosTheta = glm::dot(a, b);
    platform::Quaternion end = b;
    // Take the short way round.
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations would divide by a sine close to zero, so they are blended linearly.
    if (cosTheta > 0.9995f) return glm::normalize(a + (end - a) * t);
    const float angle = std::acos(std::min(cosTheta, 1.0f));
    const float sinAngle = std::sin(angle);
    return (a * std::sin((1.0f - t) * angle) + end * std::sin(t * angle)) / sinAngle;
}

}  // namespace Velmora
