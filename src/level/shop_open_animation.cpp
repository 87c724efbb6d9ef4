/*
 * Plays the starting zone's opening effect by switching on the decoration held by the zone look on
 * the same object and playing confetti; a missing look, decoration or pad spot skips just its own
 * part.
 */
#include "level/shop_open_animation.h"

#include "core/particles/particles_controller.h"
#include "level/zone_open_animation.h"
#include "platform/game_object.h"
#include "platform/transform.h"

int ShopOpenAnimation::PARTICLE_CONFETTI_HASH() {
    static const int hash = Velmora::ParticlesController::GetHash("Table Confetti");
    return hash;
}

void ShopOpenAnimation::Animation() {
    if (auto* look = GetComponent<ZoneOpenAnimationBase>(); look && look->activeEnvironmentObject)
        look->activeEnvironmentObject->SetActive(true);
    if (purchaseTransform)
        Velmora::ParticlesController::PlayParticle(
            PARTICLE_CONFETTI_HASH(), purchaseTransform->position() + platform::Vector3{0.0f, 4.0f, 0.0f});
}
