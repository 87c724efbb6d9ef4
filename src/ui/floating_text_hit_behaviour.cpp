/*
 * Starts the text enlarged and tilted to a random side, then tweens it upright and to its normal
 * size. With the defaults it straightens in 0.3 s, waits 0.5 s and deactivates at 0.8 s.
 * disableCase covers only that wait, and OnDisable cancels it.
 */
#include "ui/floating_text_hit_behaviour.h"

#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "platform/game_object.h"
#include "platform/random.h"

void FloatingTextHitBehaviour::Activate(const std::string& text) {
    SetText(text);
    transform().SetLocalScale(defaultScale * scale);
    const float tilt = platform::Random::value() < 0.5f ? -18.0f : 18.0f;
    transform().SetLocalEulerAngles({70.0f, 0.0f, tilt});
    Velmora::DOLocalRotate(transform(), platform::Vector3{70.0f, 0.0f, 0.0f}, time, delay)
        ->SetEasing(easing)
        ->OnComplete([this] {
            disableCase = Velmora::Tween::DelayedCall(disableDelay, [this] {
                // Cleared first, because deactivating leads to OnDisable, which would otherwise
                // kill the case whose callback is running.
                disableCase.reset();
                gameObject().SetActive(false);
            });
            if (!disableCase) gameObject().SetActive(false);
        });
    Velmora::DOScale(transform(), defaultScale, scaleTime, delay)->SetEasing(scaleEasing);
}

void FloatingTextHitBehaviour::OnDisable() {
    // The pause before hiding is a plain delayed call: it must not hide the next use of this copy.
    if (disableCase) disableCase->Kill();
    disableCase.reset();
}

void FloatingTextHitBehaviour::OnDestroy() {
    OnDisable();
}
