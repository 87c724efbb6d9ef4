#pragma once

#include "core/tween/animation_curve.h"
#include "core/tween/ease.h"
#include "core/tween/tween_object_guard.h"
#include "platform/math.h"
#include "ui/floating_text_base_behaviour.h"

namespace platform {
class CanvasGroup;
class Image;
class Transform;
}  // namespace platform

/// A text with an icon in a container that pops in, fades and rises; it can be pinned over a moving
/// target (FixToTarget) and is detached from its parent when it disappears.
class FloatingTextUpgradesBehaviour : public FloatingTextBaseBehaviour {
public:
    platform::Transform* containerTransform = nullptr;
    platform::CanvasGroup* containerCanvasGroup = nullptr;
    platform::Image* iconImage = nullptr;
    /// Local rise of the container.
    platform::Vector3 offset{0.0f, 2.0f, 0.0f};
    float time = 1.0f;
    Velmora::Ease::Type easing = Velmora::Ease::Type::SineOut;
    float scaleTime = 0.3f;
    Velmora::AnimationCurve scaleAnimationCurve = Velmora::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float fadeTime = 1.0f;
    Velmora::Ease::Type fadeEasing = Velmora::Ease::Type::QuadIn;
    platform::Vector3 targetOffset{0.0f};

    void Activate(const std::string& text) override;
    void LateUpdate() override;

    /// Keeps the text over `target` + `offset` every frame, after all other updates.
    void FixToTarget(platform::Transform& target, const platform::Vector3& offset);
    /// Sets the icon's sprite and tints icon and text.
    void SetIconAndColor(const std::string& sprite, const platform::Color& color);
    bool IsFixedToTarget() const { return fixToTarget; }

private:
    Velmora::TweenTarget targetTransform;
    bool fixToTarget = false;
};
