/*
 * Drives a floor offer, a board or a briefcase, from appearing to going away. While active it
 * checks each frame whether its position is on screen, and after too long unseen it asks the HUD
 * for a replacement and shrinks. The player's touch opens the matching HUD offer and leaving hides
 * it. `powerUpIndex` must be set before Enable, which picks the floor model and icon from it.
 */
#include "player/speed_powerup_area_behaviour.h"

#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/ui_tweens.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "ui/power_up_offers.h"

void SpeedPowerupAreaBehaviour::KillTweens() {
    Velmora::Tween::KillActive(scaleCase);
    Velmora::Tween::KillActive(fillCase);
    scaleCase.reset();
    fillCase.reset();
}

void SpeedPowerupAreaBehaviour::Enable() {
    used = false;
    if (IsBriefcase()) return;
    // With index 1 and two models, model 0 is hidden and model 1 shown; an index outside the list
    // hides them all and leaves the icon as it was.
    for (std::size_t i = 0; i < _powerUpModels.size(); ++i)
        if (_powerUpModels[i]) _powerUpModels[i]->SetActive(static_cast<int>(i) == powerUpIndex);
    if (powerUpIndex >= 0 && powerUpIndex < static_cast<int>(_powerUpSprite.size()))
        curPowSprite = _powerUpSprite[static_cast<std::size_t>(powerUpIndex)];
}

void SpeedPowerupAreaBehaviour::EnableWithAnimation() {
    KillTweens();
    used = false;
    gameObject().SetActive(true);
    transform().SetLocalScale(platform::Vector3(0.0f));
    scaleCase = Velmora::DOScale(transform(), 1.0f, APPEAR_TIME)->SetEasing(Velmora::Ease::Type::SineOut);
    if (borderImage) {
        borderImage->type = platform::Image::Type::Filled;
        borderImage->SetFillAmount(0.0f);
        fillCase = Velmora::DOFillAmount(*borderImage, 1.0f, BORDER_FILL_TIME);
    }
}

void SpeedPowerupAreaBehaviour::Disable() {
    KillTweens();
    gameObject().SetActive(false);
}

void SpeedPowerupAreaBehaviour::DisableWithAnimation() {
    if (!gameObject().activeInHierarchy()) return;
    used = true;
    KillTweens();
    scaleCase = Velmora::DOScale(transform(), 0.0f, DISAPPEAR_TIME)
                    ->SetEasing(Velmora::Ease::Type::CircOut)
                    ->OnComplete([this] { gameObject().SetActive(false); });
}

void SpeedPowerupAreaBehaviour::Update() {
    cam = platform::Camera::main();
    if (!cam) return;
    const platform::Vector3 viewport = cam->WorldToViewportPoint(transform().position());
    // Only the area's own position is tested, not its full extent. A viewport point of (0.5, 1.2,
    // 8) is out of view because y exceeds 1; z must be positive to rule out points behind the
    // camera.
    inView = viewport.z > 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f &&
             viewport.y <= 1.0f;
    if (inView) {
        // Any frame in view restarts the full countdown, so only unbroken unseen time counts.
        lastPowerUpTime = unseenTime;
        return;
    }
    lastPowerUpTime -= platform::Time::deltaTime();
    // `spawned` limits this to one request per activation, as the timer keeps falling during the
    // shrink.
    if (lastPowerUpTime < 0.0f && !spawned) {
        // Nobody has seen it for a while: it moves to where the player is looking.
        spawned = true;
        lastPowerUpTime = 0.0f;
        if (PowerUpOffers* hud = PowerUpOffers::Hud()) hud->PowerUpSpawn(Kind(), movedRespawnTime);
        DisableWithAnimation();
    }
}

void SpeedPowerupAreaBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player") || used) return;
    PowerUpOffers* hud = PowerUpOffers::Hud();
    if (!hud) return;
    hud->ClearSpeedButtons();
    if (IsBriefcase()) {
        hud->ShowBriefcasePanel(*this);
    } else {
        hud->SpeedPowerupPopup(*this);
        const int index = powerUpIndex;
        // The index is copied into the callback, so a button press does not read this area again.
        hud->BindSpeedButtons([hud, index] { hud->SpeedRewardedAd(index); });
        if (powerUpIndex >= 0 && powerUpIndex < static_cast<int>(_powerUpSprite.size()))
            curPowSprite = _powerUpSprite[static_cast<std::size_t>(powerUpIndex)];
    }
    hud->ShowPowerUpIcon(curPowSprite);
}

void SpeedPowerupAreaBehaviour::OnTriggerExit(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    PowerUpOffers* hud = PowerUpOffers::Hud();
    if (!hud) return;
    if (IsBriefcase())
        hud->HideBriefcasePanel(this);
    else
        hud->HideSpeedPopup(this);
}

void SpeedPowerupAreaBehaviour::OnDisable() {
    KillTweens();
    // Rearms the replacement request and the countdown for the next activation.
    spawned = false;
    inView = false;
    lastPowerUpTime = unseenTime;
}

void SpeedPowerupAreaBehaviour::OnDestroy() {
    KillTweens();
    if (PowerUpOffers* hud = PowerUpOffers::Hud()) hud->Forget(this);
}
