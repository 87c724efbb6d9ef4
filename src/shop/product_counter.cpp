/*
 * Moves items from the player to the counter in a loop. OnZoneEnter starts a fill, OnFillCompleted
 * stacks one item, and RestartFill enters OnZoneEnter again after a short wait. Leaving the zone
 * clears isPlayerEnteredZone, which the later steps test before going on. A full counter or a null
 * result from PlaceItem also stops the loop.
 */
#include "shop/product_counter.h"

#include "level/level_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "shop/shop_links.h"
#include "tables/waiting_indicator_behaviour.h"

void ProductCounter::Initialise(TableZone* /*zone*/, bool /*openingAnimation*/) {}

void ProductCounter::Start() {
    // A second pass would add the counter's position to cupSpawnPosition twice.
    if (started) return;
    started = true;
    if (interactableZoneBehaviour) {
        interactableZoneBehaviour->Initialise(this);
        interactableZoneBehaviour->reportInterval = REPORT_INTERVAL;
    }
    if (waitingIndicatorBehaviour) waitingIndicatorBehaviour->gameObject().SetActive(false);
    // Adds position without rotation or scale: local (0, 1, 0) on a counter at (4, 0, 2) becomes
    // (4, 1, 2).
    cupSpawnPosition += transform().position();
}

void ProductCounter::OnZoneEnter(ShopPlayer* player) {
    if (!isUnlocked || !player) return;
    playerBehavior = player;
    isPlayerEnteredZone = true;
    if (static_cast<int>(cupsAvailable.size()) >= maxCups) {
        player->ShowMaxText();
        return;
    }
    if (!waitingIndicatorBehaviour) {
        // Without a sign there is nothing to wait for.
        OnFillCompleted();
        return;
    }
    waitingIndicatorBehaviour->gameObject().SetActive(true);
    waitingIndicatorBehaviour->Initialise(LevelController::ProfitMultiplier(), [this] { OnFillCompleted(); });
}

void ProductCounter::OnZoneExit(ShopPlayer* /*player*/) {
    isPlayerEnteredZone = false;
    if (waitingIndicatorBehaviour) waitingIndicatorBehaviour->Disable();
}

void ProductCounter::OnFillCompleted() {
    ShopPlayer* player = playerBehavior;
    if (!player || !isPlayerEnteredZone) return;
    platform::GameObject* item = player->PlaceItem(cupSpawnPosition, &transform());
    if (!item) return;
    cupsAvailable.push_back(item);
    // Raises the landing point by the placed item's height: from y 1, two items of height 0.5
    // bring it to 2.
    cupSpawnPosition.y += ShopLinks::ModelHeight(ShopLinks::TypeOf(*item));
    platform::AudioController::PlaySound(platform::AudioController::GetSounds().itemPickUpSound);
    if (static_cast<int>(cupsAvailable.size()) >= maxCups) {
        player->ShowMaxText();
        return;
    }
    StartRoutine(RestartFill());
}

platform::Routine ProductCounter::RestartFill() {
    co_await platform::WaitForSeconds{REFILL_DELAY};
    // The player may have left during the wait.
    if (isPlayerEnteredZone) OnZoneEnter(playerBehavior);
}
