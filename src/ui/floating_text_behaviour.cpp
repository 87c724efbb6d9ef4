/*
 * Plays a floating text as two tweens started together, a scale-in and a drift whose end
 * deactivates the object.
 */
#include "ui/floating_text_behaviour.h"

#include "core/tween/transform_tweens.h"
#include "platform/game_object.h"

void FloatingTextBehaviour::ScaleInAlongCurve() {
    transform().SetLocalScale(platform::vec3::zero);
    Velmora::DOScale(transform(), defaultScale, scaleTime)->SetCurveEasing(scaleAnimationCurve);
}

void FloatingTextBehaviour::DriftAndDisappear() {
    // The target is fixed here, so the object must already be placed: from (1, 0, 2) the default
    // offset leads to (1, 3, 2).
    Velmora::DOMove(transform(), transform().position() + offset, time)
        ->SetEasing(easing)
        ->OnComplete([this] { gameObject().SetActive(false); });
}

void FloatingTextBehaviour::Activate(const std::string& text) {
    SetText(text);
    ScaleInAlongCurve();
    DriftAndDisappear();
}

void FloatingTextBehaviour::ActivateDispenserText(const std::string& text) {
    SetText(text);
    ScaleInAlongCurve();
}
