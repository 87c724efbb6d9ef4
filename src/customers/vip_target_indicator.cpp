#include "customers/vip_target_indicator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_controller.h"

void VIPTargetIndicator::LadyVipIsComing() {
    if (iconImage) iconImage->sprite = ladyVip;
}

void VIPTargetIndicator::GuyVipIsComing() {
    if (iconImage) iconImage->sprite = guyVip;
}

platform::Vector2 VIPTargetIndicator::PlaceFor(const platform::Vector3& vip, const platform::Rect& area,
                                               float inset, bool& arrowShown, platform::Vector2& direction) {
    const float halfW = std::max(0.0f, area.width * 0.5f - inset);
    const float halfH = std::max(0.0f, area.height * 0.5f - inset);
    const platform::Vector2 centre = area.center();
    platform::Vector2 toVip = platform::Vector2(vip.x, vip.y) - centre;
    // Seen behind the camera the projection comes out mirrored through the centre.
    if (vip.z < 0.0f) toVip = -toVip;
    const float length = std::sqrt(toVip.x * toVip.x + toVip.y * toVip.y);
    direction = length > 1e-4f ? toVip / length : platform::Vector2(0.0f, -1.0f);
    arrowShown = vip.z < 0.0f || std::abs(toVip.x) > halfW || std::abs(toVip.y) > halfH;
    if (!arrowShown) return centre + toVip;
    // Out along the line to the VIP until the first side of the inner box is met.
    float reach = std::numeric_limits<float>::max();
    if (std::abs(direction.x) > 1e-6f) reach = std::min(reach, halfW / std::abs(direction.x));
    if (std::abs(direction.y) > 1e-6f) reach = std::min(reach, halfH / std::abs(direction.y));
    return centre + direction * reach;
}

std::string VIPTargetIndicator::ArrowSprite(const platform::Vector2& direction) {
    // Degrees clockwise from straight up, the way the icon painter turns arrows.
    const float degrees = std::atan2(direction.x, direction.y) * 180.0f / 3.14159265358979f;
    const int whole = (static_cast<int>(std::lround(degrees)) % 360 + 360) % 360;
    return "arrow_gold_deg" + std::to_string(whole);
}

void VIPTargetIndicator::LateUpdate() {
    if (!point) return;
    auto* rect = GetComponent<platform::RectTransform>();
    if (!rect) return;
    const platform::Vector3 screen = UIController::WorldToScreen(point->transform().position() +
                                                                 platform::Vector3(0.0f, HEAD_HEIGHT, 0.0f));
    if (!platform::Camera::main()) return;
    // The pointer and its arrow, which stands out on the VIP's side, stay whole inside the area.
    const float scale = rect->outputScale() > 0.0f ? rect->outputScale() : 1.0f;
    const platform::Vector2 size = rect->size();
    const float inset = std::max(std::max(size.x, size.y) * 0.5f, ARROW_DISTANCE + ARROW_HALF_SIZE) * scale;
    // (At a corner the arrow stands out on both axes by up to that much.)
    bool arrow = false;
    platform::Vector2 direction{0.0f};
    const platform::Vector2 at = PlaceFor(screen, UIController::WorldUIArea(), inset, arrow, direction);
    rect->anchoredPosition = rect->AnchoredPositionAt(at);
    if (transform().childCount() > 0) {
        platform::GameObject& arrowObject = transform().GetChild(0)->gameObject();
        arrowObject.SetActive(arrow);
        if (arrow) {
            // On the square around the icon, so the arrow's box clears the icon's in every direction.
            const float square = std::max(std::abs(direction.x), std::abs(direction.y));
            if (auto* arrowRect = arrowObject.GetComponent<platform::RectTransform>())
                arrowRect->anchoredPosition = direction * (ARROW_DISTANCE / std::max(square, 1e-3f));
            if (auto* image = arrowObject.GetComponent<platform::Image>())
                image->sprite = ArrowSprite(direction);
        }
    }
}
