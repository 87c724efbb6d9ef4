#pragma once

#include "core/tween/ease.h"
#include "core/tween/tween_case.h"
#include "platform/math.h"
#include "platform/transform.h"

// Tweens of a Transform's position, rotation and scale. Every operation captures the current value as
// its start, starts the case at once and returns it; the case ends silently when the object is destroyed.
// The trailing parameters are always (time, delay, unscaledTime, type).

namespace Velmora {

/// World position.
TweenCasePtr DOMove(platform::Transform& target, const platform::Vector3& result, float time,
                    float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// World position, Y only.
TweenCasePtr DOMoveY(platform::Transform& target, float result, float time, float delay = 0.0f,
                     bool unscaledTime = false, TweenType type = TweenType::Update);
/// World position, X and Z only.
TweenCasePtr DOMoveXZ(platform::Transform& target, float x, float z, float time, float delay = 0.0f,
                      bool unscaledTime = false, TweenType type = TweenType::Update);
/// Local position.
TweenCasePtr DOLocalMove(platform::Transform& target, const platform::Vector3& result, float time,
                         float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// World position along a cubic Bézier arc lifted by `upOffset` and pushed sideways by `rightOffset`;
/// the control points get a random spread of ±2 along the path.
TweenCasePtr DOBezierMove(platform::Transform& target, const platform::Vector3& result, float upOffset,
                          float rightOffset, float time, float delay = 0.0f, bool unscaledTime = false,
                          TweenType type = TweenType::Update);
/// The same arc, its end re-read from `end` on every pass (the case also ends when `end` is destroyed).
TweenCasePtr DOBezierFollow(platform::Transform& target, platform::Transform& end, float upOffset,
                            float rightOffset, float time, float delay = 0.0f, bool unscaledTime = false,
                            TweenType type = TweenType::Update);
/// World rotation to Euler angles in degrees.
TweenCasePtr DORotate(platform::Transform& target, const platform::Vector3& euler, float time,
                      float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// World rotation.
TweenCasePtr DORotate(platform::Transform& target, const platform::Quaternion& result, float time,
                      float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// Local rotation to Euler angles in degrees.
TweenCasePtr DOLocalRotate(platform::Transform& target, const platform::Vector3& euler, float time,
                           float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// Local rotation.
TweenCasePtr DOLocalRotate(platform::Transform& target, const platform::Quaternion& result, float time,
                           float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// World rotation turning to face `point` (as seen from the position at creation).
TweenCasePtr DOLookAt(platform::Transform& target, const platform::Vector3& point, float time,
                      float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// Local scale.
TweenCasePtr DOScale(platform::Transform& target, const platform::Vector3& result, float time,
                     float delay = 0.0f, bool unscaledTime = false, TweenType type = TweenType::Update);
/// Uniform local scale.
TweenCasePtr DOScale(platform::Transform& target, float result, float time, float delay = 0.0f,
                     bool unscaledTime = false, TweenType type = TweenType::Update);
/// One axis of local scale.
TweenCasePtr DOScaleX(platform::Transform& target, float result, float time, float delay = 0.0f,
                      bool unscaledTime = false, TweenType type = TweenType::Update);
TweenCasePtr DOScaleY(platform::Transform& target, float result, float time, float delay = 0.0f,
                      bool unscaledTime = false, TweenType type = TweenType::Update);
TweenCasePtr DOScaleZ(platform::Transform& target, float result, float time, float delay = 0.0f,
                      bool unscaledTime = false, TweenType type = TweenType::Update);
/// Local scale to `firstScale` over `firstTime` with `firstEase`, then to `secondScale` over `secondTime`
/// with `secondEase` (the case's own easing is not used).
TweenCasePtr DOPushScale(platform::Transform& target, const platform::Vector3& firstScale,
                         const platform::Vector3& secondScale, float firstTime, float secondTime,
                         Ease::Type firstEase = Ease::Type::Linear,
                         Ease::Type secondEase = Ease::Type::Linear, float delay = 0.0f,
                         bool unscaledTime = false, TweenType type = TweenType::Update);
/// Uniform form of DOPushScale.
TweenCasePtr DOPushScale(platform::Transform& target, float firstScale, float secondScale, float firstTime,
                         float secondTime, Ease::Type firstEase = Ease::Type::Linear,
                         Ease::Type secondEase = Ease::Type::Linear, float delay = 0.0f,
                         bool unscaledTime = false, TweenType type = TweenType::Update);

/// The point at `t` of the cubic Bézier curve (start, control1, control2, end).
platform::Vector3 BezierPoint(const platform::Vector3& start, const platform::Vector3& control1,
                              const platform::Vector3& control2, const platform::Vector3& end, float t);

}  // namespace Velmora
