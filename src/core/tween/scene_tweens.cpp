/*
 * Starts tweens on material properties, camera fields of view and audio volume. Each function
 * wraps its target in a getter and a setter and passes them to Start, which builds the property
 * case, configures it and returns the running case, so callers can keep the handle.
 */
#include "core/tween/scene_tweens.h"

#include <functional>

#include "core/tween/tween_cases.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/render/material.h"

namespace Velmora {

using platform::Color;
using platform::Material;

namespace {

// Common path of the functions below. `owner` may be null, as it is for materials, which are not
// components; the case then gets no parent object. Delay, time mode and update type are all set
// before StartTween, so the case starts with them in place.
template <typename T>
TweenCasePtr Start(platform::Component* owner, std::function<T()> getter,
                   std::function<void(const T&)> setter, const T& result, float time, float delay,
                   bool unscaledTime, TweenType type) {
    auto tweenCase = std::make_shared<TweenCaseProperty<T>>(getter, std::move(setter), result, time);
    if (owner) tweenCase->SetParentObject(*owner);
    tweenCase->SetDelay(delay);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    return tweenCase->StartTween();
}

}  // namespace

TweenCasePtr DOColor(const std::shared_ptr<Material>& material, const std::string& property,
                     const Color& result, float time, float delay, bool unscaledTime, TweenType type) {
    // Without a material no case is made, so callers have to expect a null handle.
    if (!material) return nullptr;
    // Written once now, so the passes only ever update an existing entry (no allocation in a pass).
    material->SetColor(property, material->GetColor(property));
    // The lambdas capture the shared_ptr by value, so the material lives at least as long as the
    // case that holds them.
    return Start<Color>(
        nullptr, [material, property] { return material->GetColor(property); },
        [material, property](const Color& c) { material->SetColor(property, c); }, result, time, delay,
        unscaledTime, type);
}

TweenCasePtr DOFloat(const std::shared_ptr<Material>& material, const std::string& property, float result,
                     float time, float delay, bool unscaledTime, TweenType type) {
    if (!material) return nullptr;
    // Stores the current value back for the same reason as in DOColor: the entry exists before the
    // first pass.
    material->SetFloat(property, material->GetFloat(property));
    return Start<float>(
        nullptr, [material, property] { return material->GetFloat(property); },
        [material, property](const float& v) { material->SetFloat(property, v); }, result, time, delay,
        unscaledTime, type);
}

TweenCasePtr DOFieldOfView(platform::Camera& camera, float result, float time, float delay, bool unscaledTime,
                           TweenType type) {
    // The lambdas hold a plain pointer, which does not keep the camera alive; the camera is
    // therefore also passed as the owner and becomes the case's parent object.
    platform::Camera* c = &camera;
    return Start<float>(
        &camera, [c] { return c->fieldOfView; }, [c](const float& v) { c->fieldOfView = v; }, result, time,
        delay, unscaledTime, type);
}

TweenCasePtr DOFieldOfView(platform::VirtualCamera& camera, float result, float time, float delay,
                           bool unscaledTime, TweenType type) {
    platform::VirtualCamera* c = &camera;
    return Start<float>(
        &camera, [c] { return c->fieldOfView; }, [c](const float& v) { c->fieldOfView = v; }, result, time,
        delay, unscaledTime, type);
}

TweenCasePtr DOVolume(platform::AudioSource& source, float result, float time, float delay, bool unscaledTime,
                      TweenType type) {
    // Also a plain pointer, with the source passed as the owner, as for the cameras.
    platform::AudioSource* s = &source;
    return Start<float>(
        &source, [s] { return s->volume; }, [s](const float& v) { s->volume = v; }, result, time, delay,
        unscaledTime, type);
}

}  // namespace Velmora
