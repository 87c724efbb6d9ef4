#pragma once

#include <string>
#include <vector>

#include "core/tween/tween_case.h"
#include "platform/component.h"

namespace platform {
class Camera;
class Collider;
class GameObject;
class Image;
class RectTransform;
}  // namespace platform

/// A power-up offer lying on a zone's floor: a board (hoverboard or skateboard, the player runs at board
/// speed for a while) or a money briefcase. Stepping on it opens the HUD's offer; the HUD does the claim.
/// An area nobody has looked at for `unseenTime` seconds asks the HUD for a new one somewhere in view
/// and goes away.
class SpeedPowerupAreaBehaviour : public platform::Component {
public:
    /// Seconds in and out of the appear and disappear animations.
    static constexpr float APPEAR_TIME = 0.38f;
    static constexpr float BORDER_FILL_TIME = 0.5f;
    static constexpr float DISAPPEAR_TIME = 0.5f;

    /// "Unicycle" (the hoverboard), "Skateboard", "Briefcase"; empty counts as a briefcase.
    std::string PWname;
    platform::RectTransform* canvasRectTransform = nullptr;
    platform::Image* borderImage = nullptr;
    /// HUD icons of the boards, by power-up index.
    std::vector<std::string> _powerUpSprite;
    /// The boards' floor models, by power-up index (none on a briefcase).
    std::vector<platform::GameObject*> _powerUpModels;
    /// 0 hoverboard, 1 skateboard.
    int powerUpIndex = 0;
    /// The icon the HUD shows for this area.
    std::string curPowSprite;
    /// Seconds out of view before the area moves.
    float unseenTime = 10.0f;
    /// Seconds the HUD waits before placing the moved area again.
    int movedRespawnTime = 10;

    /// Shows the floor model of `powerUpIndex` (a board area only).
    void Enable();
    /// Activates the area, grows it in and fills its border.
    void EnableWithAnimation();
    /// Deactivates at once.
    void Disable();
    /// Shrinks the area away, then deactivates it; the player's steps no longer count.
    void DisableWithAnimation();

    /// A briefcase (or unnamed) area rather than a board.
    bool IsBriefcase() const { return PWname == "Briefcase" || PWname.empty(); }
    /// The HUD's power-up kind: 0 boards, 1 the briefcase.
    int Kind() const { return IsBriefcase() ? 1 : 0; }
    bool PUInView() const { return inView; }
    /// Claimed or going away.
    bool Used() const { return used; }
    /// Seconds left before an unseen area moves.
    float LastPowerUpTime() const { return lastPowerUpTime; }
    /// Asked the HUD for a replacement already.
    bool Spawned() const { return spawned; }

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();

    platform::Camera* cam = nullptr;
    bool inView = false;
    bool used = false;
    float lastPowerUpTime = 10.0f;
    bool spawned = false;
    Velmora::TweenCasePtr scaleCase;
    Velmora::TweenCasePtr fillCase;
};
