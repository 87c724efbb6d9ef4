#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/screen.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
}  // namespace platform

/// The pointer that shows where the zone's VIP is: over the VIP's head while it is in view, else at the edge
/// of the screen on the VIP's side with its arrow turned towards it. It hangs in the HUD's world layer, so
/// the HUD's bars and every panel draw over it.
class VIPTargetIndicator : public platform::Component {
public:
    /// The VIP pointed at.
    platform::GameObject* point = nullptr;
    /// The icon inside the pointer; kept upright.
    platform::RectTransform* vipIcon = nullptr;
    /// The icon image and its two sprites.
    platform::Image* iconImage = nullptr;
    std::string ladyVip = "vip_lady_pink";
    std::string guyVip = "vip_guy_blue";

    void LadyVipIsComing();
    void GuyVipIsComing();

    /// Height over the VIP's feet that the pointer marks (above a person's head).
    static constexpr float HEAD_HEIGHT = 6.5f;
    /// How far from the pointer's centre its arrow stands, in canvas units.
    static constexpr float ARROW_DISTANCE = 92.0f;
    /// Half the arrow's size, in canvas units.
    static constexpr float ARROW_HALF_SIZE = 30.0f;

    /// Where the pointer goes (screen pixels) for a VIP seen at screen point `vip` (z below 0: behind the
    /// camera) when the pointer must keep `inset` pixels inside `area`: on the VIP while it is inside,
    /// else where the line from the area's centre towards the VIP leaves it. `arrowShown` tells which;
    /// `direction` is the unit vector on screen (y up) from the pointer towards the VIP.
    static platform::Vector2 PlaceFor(const platform::Vector3& vip, const platform::Rect& area, float inset,
                                      bool& arrowShown, platform::Vector2& direction);
    /// The arrow sprite that points along `direction` (screen, y up).
    static std::string ArrowSprite(const platform::Vector2& direction);

    void LateUpdate() override;
};
