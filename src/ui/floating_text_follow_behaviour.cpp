/*
 * Grows the copy from zero to its default scale while it moves by offset, and deactivates it when
 * the move, not the scaling, ends.
 */
#include "ui/floating_text_follow_behaviour.h"

#include "core/tween/transform_tweens.h"
#include "platform/game_object.h"

void FloatingTextFollowBehaviour::Activate(const std::string& text) {
    SetText(text);
    transform().SetLocalScale(platform::vec3::zero);
    Velmora::DOScale(transform(), defaultScale, scaleTime)->SetEasing(scaleEasing);
    Velmora::DOMove(transform(), transform().position() + offset, time)
        ->SetEasing(easing)
        ->OnComplete([this] { gameObject().SetActive(false); });
}
