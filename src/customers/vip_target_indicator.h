#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
}  // namespace platform

/// The screen-edge pointer that shows where the zone's VIP is.
class VIPTargetIndicator : public platform::Component {
public:
    /// The VIP pointed at.
    platform::GameObject* point = nullptr;
    /// The icon inside the pointer; kept upright.
    platform::RectTransform* vipIcon = nullptr;
    /// The icon image and its two sprites.
    platform::Image* iconImage = nullptr;
    std::string ladyVip = "vip_lady";
    std::string guyVip = "vip_guy";

    void LadyVipIsComing();
    void GuyVipIsComing();

    /// Where the pointer goes for a VIP at screen point (x, y) on a w × h screen, whether the arrow
    /// shows, and the pointer's angle in degrees.
    static platform::Vector2 PlaceFor(float x, float y, float w, float h, bool& arrowShown, float& angle);

    void LateUpdate() override;
};
