/*
 * Keeps a number inside a range, mirrors it in the anchors of the fill and handle, and turns
 * pointer positions into values. Every change goes through Set, which clamps, stores, moves the
 * anchors and then raises the event; pointer input gets there by way of SetFromPointer and
 * SetNormalizedValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Slider::SetRange(float minValue, float maxValue) {
    if (minValue > maxValue) std::swap(minValue, maxValue);
    minValue_ = minValue;
    maxValue_ = maxValue;
    // Narrowing 0..10 to 0..5 with the value at 8 stores 5 and notifies. The anchors are refreshed
    // even if the value stays, because its fraction of the range may differ.
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    return minValue_ == maxValue_ ? 0.0f : InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
    Set(LerpUnclamped(minValue_, maxValue_, Clamp01(normalized)), true);
}

void Slider::Set(float value, bool notify) {
    // NaN would pass through the clamp and, being unequal to itself, count as a change on each
    // call.
    if (std::isnan(value)) value = minValue_;
    value = std::clamp(value, minValue_, maxValue_);
    if (wholeNumbers) value = std::round(value);
    const bool changed = value != value_;
    value_ = value;
    // Comes before the event, so listeners find the value and the anchors already in step.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (fillRect) {
        Vector2 min{0.0f, 0.0f}, max{1.0f, 1.0f};
        // Picks the one edge that moves. At n = 0.3, left-to-right spans 0..0.3 in x and
        // right-to-left 0.7..1.
        float& from = horizontal ? (reversed ? min.x : max.x) : (reversed ? min.y : max.y);
        from = reversed ? 1.0f - n : n;
        fillRect->SetAnchors(min, max);
    }
    if (handleRect) {
        Vector2 min{0.0f, 0.0f}, max{1.0f, 1.0f};
        const float at = reversed ? 1.0f - n : n;
        (horizontal ? min.x : min.y) = at;
        (horizontal ? max.x : max.y) = at;
        handleRect->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    // The fill's (or handle's) parent is the track the value runs along.
    const RectTransform* track = GetComponent<RectTransform>();
    // The fill is tried before the handle; if neither has a parent with a rectangle, the slider's
    // own is used.
    for (RectTransform* part : {fillRect, handleRect})
        if (part && part->transform().parent())
            if (auto* parent = RectTransform::Of(part->transform().parent()->gameObject())) {
                track = parent;
                break;
            }
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(screenPoint, local)) return;
    const Rect r = track->rect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float length = horizontal ? r.width : r.height;
    if (length <= 0.0f) return;
    // Both terms are relative to the track's pivot. With width 600 and r.x = -300, local.x = 150
    // gives 450 / 600 = 0.75.
    float t = Clamp01(horizontal ? (local.x - r.x) / length : (local.y - r.y) / length);
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Tested again on each drag event, so switching the slider off in mid-drag freezes its value.
    if (IsInteractable()) SetFromPointer(eventData.position);
}

}  // namespace platform
