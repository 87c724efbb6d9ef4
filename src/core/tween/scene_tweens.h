#pragma once

#include <memory>
#include <string>

#include "core/tween/tween_case.h"
#include "platform/math.h"

namespace platform {
class Material;
class Camera;
class VirtualCamera;
class AudioSource;
}  // namespace platform

// Tweens of materials, cameras and sounds. Every operation captures the current value as its start,
// starts the case at once and returns it. The trailing parameters are always (time, delay, unscaledTime,
// type).

namespace Velmora {

/// A colour property of a material ("_Color", "_EmissionColor" …); the case keeps the material alive.
TweenCasePtr DOColor(const std::shared_ptr<platform::Material>& material, const std::string& property,
                     const platform::Color& result, float time, float delay = 0.0f, bool unscaledTime = false,
                     TweenType type = TweenType::Update);
/// A float property of a material; the case keeps the material alive.
TweenCasePtr DOFloat(const std::shared_ptr<platform::Material>& material, const std::string& property,
                     float result, float time, float delay = 0.0f, bool unscaledTime = false,
                     TweenType type = TweenType::Update);
/// Vertical field of view of a camera, in degrees.
TweenCasePtr DOFieldOfView(platform::Camera& camera, float result, float time, float delay = 0.0f,
                           bool unscaledTime = false, TweenType type = TweenType::Update);
/// Field of view of a virtual camera's lens, in degrees (the brain carries it to the real camera).
TweenCasePtr DOFieldOfView(platform::VirtualCamera& camera, float result, float time, float delay = 0.0f,
                           bool unscaledTime = false, TweenType type = TweenType::Update);
/// Own volume of an audio source (0..1).
TweenCasePtr DOVolume(platform::AudioSource& source, float result, float time, float delay = 0.0f,
                      bool unscaledTime = false, TweenType type = TweenType::Update);

}  // namespace Velmora
