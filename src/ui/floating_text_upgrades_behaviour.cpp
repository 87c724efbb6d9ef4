/*
 * Pops a text up by scaling, moving and fading a container, optionally while the whole object
 * follows a target. Activate animates the container in local space, and LateUpdate places the
 * root, so the drift adds to the target's movement when the container is a child. The end of the
 * move deactivates and unparents the object.
 */
#include "ui/floating_text_upgrades_behaviour.h"

#include "core/tween/transform_tweens.h"
#include "core/tween/ui_tweens.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void FloatingTextUpgradesBehaviour::Activate(const std::string& text) {
    // A reused copy must not go on following its former target, so FixToTarget has to be called
    // after Activate.
    fixToTarget = false;
    SetText(text);
    if (containerCanvasGroup) {
        containerCanvasGroup->alpha = 1.0f;
        Velmora::DOFade(*containerCanvasGroup, 0.0f, fadeTime)->SetEasing(fadeEasing);
    }
    platform::Transform& container = containerTransform ? *containerTransform : transform();
    container.SetLocalScale(platform::vec3::zero);
    Velmora::DOScale(container, platform::vec3::one, scaleTime)->SetCurveEasing(scaleAnimationCurve);
    container.SetLocalPosition(platform::vec3::zero);
    Velmora::DOLocalMove(container, offset, time)->SetEasing(easing)->OnComplete([this] {
        gameObject().SetActive(false);
        transform().SetParent(nullptr);
    });
}

void FloatingTextUpgradesBehaviour::LateUpdate() {
    if (!fixToTarget) return;
    if (platform::GameObject* target = targetTransform.object())
        transform().SetPosition(target->transform().position() + targetOffset);
    else
        fixToTarget = false;
}

void FloatingTextUpgradesBehaviour::FixToTarget(platform::Transform& target,
                                                const platform::Vector3& offset_) {
    // Held through TweenTarget so that LateUpdate can notice when the object is gone; following
    // then stops and the text stays where it was last placed.
    targetTransform = Velmora::TweenTarget(target.gameObject());
    targetOffset = offset_;
    fixToTarget = true;
}

void FloatingTextUpgradesBehaviour::SetIconAndColor(const std::string& sprite, const platform::Color& color) {
    if (iconImage) {
        iconImage->sprite = sprite;
        iconImage->color = color;
    }
    if (floatingText) floatingText->color = color;
}
