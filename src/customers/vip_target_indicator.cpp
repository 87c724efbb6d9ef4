#include "customers/vip_target_indicator.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

void VIPTargetIndicator::LadyVipIsComing() {
    if (iconImage) iconImage->sprite = ladyVip;
}

void VIPTargetIndicator::GuyVipIsComing() {
    if (iconImage) iconImage->sprite = guyVip;
}

platform::Vector2 VIPTargetIndicator::PlaceFor(float x, float y, float w, float h, bool& arrowShown,
                                               float& angle) {
    const float cx = std::clamp(x, 0.02f * w, 0.6f * w);
    const float cy = std::clamp(y, 0.15f * h, 0.98f * h);
    platform::Vector2 at{cx, cy};
    arrowShown = !(std::abs(cx - x) < 0.2f && std::abs(cy - y) < 0.2f);
    if (arrowShown) at = {std::clamp(x, 0.1f * w, 0.6f * w), std::clamp(y, 0.3f * h, 0.4f * h)};
    angle = std::atan2(h / 2.0f - at.y, w / 2.0f - at.x) * 180.0f / 3.14159265358979f;
    return at;
}

void VIPTargetIndicator::LateUpdate() {
    platform::Camera* camera = platform::Camera::main();
    if (!point || !camera) return;
    const platform::Vector3 screen = camera->WorldToScreenPoint(point->transform().position());
    bool arrow = false;
    float angle = 0.0f;
    const platform::Vector2 at = PlaceFor(screen.x, screen.y, static_cast<float>(platform::Screen::width()),
                                          static_cast<float>(platform::Screen::height()), arrow, angle);
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(arrow);
    // The placement is in screen pixels; the pointer is laid out in its canvas's units, which are
    // pixels only on a screen of the canvas's reference width.
    const platform::Canvas* canvas = GetComponentInParent<platform::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    if (auto* rect = GetComponent<platform::RectTransform>())
        rect->anchoredPosition = {at.x / scale, at.y / scale};
    transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    if (vipIcon) vipIcon->transform().SetRotation(platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
}
