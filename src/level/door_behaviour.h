#pragma once

#include <vector>

#include "core/tween/ease.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class Zone;

/// An automatic door with a trigger volume: it opens for customers, workers and the player walking
/// through, closes once they have left (or about 6 s after the last contact), and tells which zone the
/// player is in. A main door also makes the player drop what they carry when leaving through it.
class DoorBehaviour : public platform::Component {
public:
    /// Seconds without contact after which the auto-close routine shuts the door.
    static constexpr int AUTO_CLOSE_SECONDS = 5;

    /// Zone index written to the player's current zone while the player stands in the doorway.
    int ID = 0;
    bool _isSingleDoor = false;
    platform::Transform* leftDoorTransform = nullptr;
    platform::Transform* rightDoorTransform = nullptr;
    platform::Transform* singleDoorTransform = nullptr;
    /// The zone behind a main door.
    Zone* zone = nullptr;
    float leftDoorOpenAngle = 98.0f;
    float rightDoorOpenAngle = -98.0f;
    float leftDoorCloseAngle = 1.0f;
    float rightDoorCloseAngle = 1.0f;
    float openTime = 0.3f;
    float closeTime = 0.3f;
    Velmora::Ease::Type openEasing = Velmora::Ease::Type::Linear;
    Velmora::Ease::Type closeEasing = Velmora::Ease::Type::Linear;
    bool isMainDoor = false;

    // State.
    platform::Vector3 initialPos{0.0f};
    bool isOpened = false;
    bool isMoving = false;
    /// Customers inside the doorway.
    std::vector<platform::GameObject*> activeVisitors;
    int activeVisitorsCount = 0;
    bool isPlayerActive = false;
    /// The auto-close routine is running.
    bool justOpened = false;
    float _doorCloseTimer = 0.0f;

    void Awake() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDisable() override;

    /// Swings the leaves open; ignored while moving or already open.
    void Open();
    /// Swings the leaves shut; ignored while moving or not open.
    void Close();

private:
    platform::Routine AutoCloseRoutine();
    void PutBack();
    void MoveLeaves(bool open);
};
