#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "shop/interactable_zone_behaviour.h"
#include "shop/item.h"

namespace platform {
class GameObject;
}

class ShopPlayer;
class TableZone;
class WaitingIndicatorBehaviour;

/// The self-service counter: while the player stands in its zone the fill sign runs and each completed
/// fill sets the player's top item down on the counter, up to `maxCups`. Items stay there.
/// Its zone reports a staying player every REPORT_INTERVAL s: each report restarts the 0.1 s fill, so
/// a rhythm longer than the fill lets a player standing still get one item per completed fill.
class ProductCounter : public platform::Component, public IInteractableZone {
public:
    /// Seconds between two zone reports of a player who stays.
    static constexpr float REPORT_INTERVAL = 0.25f;
    /// Seconds after a placed item before the next fill starts.
    static constexpr float REFILL_DELAY = 0.1f;

    // Values set on the object.
    Item::Type itemType = Item::Type::None;
    WaitingIndicatorBehaviour* waitingIndicatorBehaviour = nullptr;
    InteractableZoneBehaviour* interactableZoneBehaviour = nullptr;
    /// Where the next item lands: local at edit time, world after the first frame.
    platform::Vector3 cupSpawnPosition{0.0f};
    int maxCups = 5;
    bool isUnlocked = true;

    // Run-time state.
    std::vector<platform::GameObject*> cupsAvailable;
    bool isPlayerEnteredZone = false;
    ShopPlayer* playerBehavior = nullptr;

    /// Nothing to set up beyond the first frame; kept for the zone's call.
    void Initialise(TableZone* zone, bool openingAnimation);
    void SetUnlockState(bool state) { isUnlocked = state; }
    const std::vector<platform::GameObject*>& CupsAvailable() const { return cupsAvailable; }

    void OnZoneEnter(ShopPlayer* player) override;
    void OnZoneExit(ShopPlayer* player) override;

    void Start() override;

private:
    void OnFillCompleted();
    platform::Routine RestartFill();

    bool started = false;
};
