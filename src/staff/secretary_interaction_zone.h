#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"

namespace platform {
class Collider;
class GameObject;
class Transform;
}  // namespace platform

class SecretaryBehaviour;

/// The spot on the floor in front of an HR desk. The player stepping on it fills its ring and, once
/// full, opens the HUD's office panel with the desk's half shown; stepping off closes the panel.
/// While blocked (the tutorial holds the office back) it shows a lock and ignores the player.
class SecretaryInteractionZone : public platform::Component {
public:
    /// Seconds the ring takes to fill before the panel opens.
    static constexpr float ACTIVATE_DURATION = 0.0f;

    /// Shown while blocked.
    platform::GameObject* lockObject = nullptr;
    /// The ring that fills while the player stands here (scaled from 0 to 1).
    platform::Transform* fillTransform = nullptr;
    /// Shown while not blocked.
    platform::GameObject* upgradeText = nullptr;
    bool isBlocked = false;
    SecretaryBehaviour* secretaryBehaviour = nullptr;
    Velmora::TweenCasePtr activateTweenCase;

    /// Links the spot to its desk, empties the ring and frees the spot.
    void Initialise(SecretaryBehaviour* desk);
    /// Blocks or frees the spot, showing the lock or the text.
    void SetBlockState(bool blocked);
    bool IsBlocked() const { return isBlocked; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDestroy() override;

private:
    void OnFilled();
    void ResetFill();
    void KillFill();
};
