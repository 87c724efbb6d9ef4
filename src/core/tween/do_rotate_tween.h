#pragma once

#include "core/tween/loop_tween.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace Velmora {

/// Loops the object's local rotation as Euler angles in degrees, so Increment can spin past 360.
class DoRotateTween : public LoopTween<platform::Transform, platform::Vector3> {
protected:
    platform::Transform& GetTarget() override { return transform(); }
    platform::Vector3 GetValue() override { return transform().localEulerAngles(); }
    void SetValue(const platform::Vector3& euler) override { transform().SetLocalEulerAngles(euler); }
};

}  // namespace Velmora
