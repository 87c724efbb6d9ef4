/*
 * Runs a floor pickup that opens the HUD's ticket panel when the player touches it. Showing the
 * area clears `used` and grows it from zero scale; a touch opens the panel, sets `used` and
 * shrinks the area until it is deactivated. The saved preference is only read here, and a nonzero
 * value makes touches do nothing.
 */
#include "player/skip_it_area_behaviour.h"

#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/ui_tweens.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "player/speed_powerup_area_behaviour.h"
#include "ui/power_up_offers.h"

void SkipItAreaBehaviour::KillTweens() {
    Velmora::Tween::KillActive(scaleCase);
    Velmora::Tween::KillActive(fillCase);
    scaleCase.reset();
    fillCase.reset();
}

bool SkipItAreaBehaviour::IsPicked() {
    return platform::Prefs::GetInt(SKIPIT_PICKED_ID, 0) != 0;
}

void SkipItAreaBehaviour::Enable() {
    used = false;
}

void SkipItAreaBehaviour::EnableWithAnimation() {
    // A shrink may still be running; stopping it first keeps two tweens from driving the same
    // scale.
    KillTweens();
    used = false;
    gameObject().SetActive(true);
    transform().SetLocalScale(platform::Vector3(0.0f));
    scaleCase = Velmora::DOScale(transform(), 1.0f, SpeedPowerupAreaBehaviour::APPEAR_TIME)
                    ->SetEasing(Velmora::Ease::Type::SineOut);
    if (borderImage) {
        borderImage->type = platform::Image::Type::Filled;
        borderImage->SetFillAmount(0.0f);
        fillCase = Velmora::DOFillAmount(*borderImage, 1.0f, SpeedPowerupAreaBehaviour::BORDER_FILL_TIME);
    }
}

void SkipItAreaBehaviour::Disable() {
    KillTweens();
    gameObject().SetActive(false);
}

void SkipItAreaBehaviour::DisableWithAnimation() {
    if (!gameObject().activeInHierarchy()) return;
    // Set before the shrink starts, so a second touch while the area is still active opens
    // nothing.
    used = true;
    KillTweens();
    scaleCase = Velmora::DOScale(transform(), 0.0f, SpeedPowerupAreaBehaviour::DISAPPEAR_TIME)
                    ->SetEasing(Velmora::Ease::Type::CircOut)
                    ->OnComplete([this] { gameObject().SetActive(false); });
}

void SkipItAreaBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player") || used || IsPicked()) return;
    PowerUpOffers* hud = PowerUpOffers::Hud();
    // Without a HUD the area stays up and unused, so a later touch can still open the panel.
    if (!hud) return;
    hud->ShowTicketPanel();
    DisableWithAnimation();
}

void SkipItAreaBehaviour::OnDisable() {
    KillTweens();
}

void SkipItAreaBehaviour::OnDestroy() {
    KillTweens();
}
