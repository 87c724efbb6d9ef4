#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "shop/item.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class ShopPlayer;
class ShopWorker;

/// A supply-cup station of the drive-thru: delivered cups of its type wait on a stack, go one every
/// 0.8 s onto the current tray's four slots, and a full tray moves to the tray stack while a new tray
/// appears. What starts a delivery (PlaceCup) is bound by the scene.
class DriveThruSupplyCupStackBehaviour : public platform::Component {
public:
    static constexpr int TRAY_SLOTS = 4;
    static constexpr float TRAY_SPAWN_DELAY = 0.5f;
    static constexpr float FILL_STEP = 0.8f;
    static constexpr float FLIGHT_TIME = 0.5f;
    static constexpr float FLIGHT_ARC = 4.0f;
    static constexpr float FULL_TRAY_DELAY = 1.0f;
    static constexpr float RESUME_DELAY = 0.5f;
    static constexpr float PLACE_REPEAT = 0.1f;

    /// The cup type it accepts.
    Item::Type itemType = Item::Type::None;
    platform::Transform* storageContainerStack = nullptr;
    platform::Transform* storageContainerTray = nullptr;
    platform::Transform* storageContainerTrayStack = nullptr;

    ShopPlayer* playerBehavior = nullptr;
    platform::GameObject* currentTray = nullptr;
    int currentTrayItemIndex = 0;
    bool traySpawned = false;
    /// Cups waiting on the stack, bottom first.
    std::vector<platform::GameObject*> cups;
    /// The player stands in the station's zone (set by DriveThruSupplyCupStack).
    bool inZone = false;

    /// Creates the cup list afresh.
    void Initialise();
    /// Sends every carried cup of the station's type to the cup stack; repeats 0.1 s later while the
    /// player in the zone still carries such cups.
    void PlaceCup();
    /// The same from a worker.
    void PlaceCupsWorker(ShopWorker* worker);
    /// Flies one cup onto the cup stack; filling starts 0.5 s after it arrives.
    void PlaceOrder(platform::GameObject* itemObject, Item::Type type);
    /// Starts filling the current tray unless it is already being filled.
    void FillTray();
    /// Sends a full tray onto the tray stack.
    void MoveTrayToStack(platform::GameObject* tray);
    /// Restacks the waiting cups.
    void RegroupItems();
    /// Trays on the tray stack.
    int StackedTrays() const;
    bool IsFilling() const { return static_cast<bool>(fillingTray); }

    void Update() override;

private:
    platform::Routine SpawnTray();
    platform::Routine Filling();
    platform::Routine After(float seconds, void (DriveThruSupplyCupStackBehaviour::*step)());
    void ResumeIfWaiting();
    void RepeatPlaceCup();
    float CupHeight() const;

    platform::RoutineHandle fillingTray;
    int cupsInFlight = 0;
};

/// The trigger of the supply-cup stations: records the player and whether it stands inside.
class DriveThruSupplyCupStack : public platform::Component {
public:
    DriveThruSupplyCupStackBehaviour* teaCups = nullptr;
    DriveThruSupplyCupStackBehaviour* coffeeCups = nullptr;
    bool inSupplyCupZone = false;
    ShopPlayer* playerBehavior = nullptr;

    /// Kept for scene bindings; delivery starts from a station's own PlaceCup.
    void PlaceCup() {}

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    void Mark(ShopPlayer* player, bool inside);
};
