#pragma once

#include "platform/event.h"
#include "platform/ui/selectable.h"

namespace platform {

class RectTransform;

/// A value between `minValue` and `maxValue` shown by a fill and a handle and set by pressing or
/// dragging along the slider. Game code uses it mostly as a progress bar (interactable off).
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    /// Stretched from the start edge to the value (anchors are set by the slider).
    RectTransform* fillRect = nullptr;
    /// Placed at the value along the slider (anchors are set by the slider).
    RectTransform* handleRect = nullptr;
    bool wholeNumbers = false;
    /// Raised with the new value whenever SetValue (or the pointer) changes it.
    Event<Slider, float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Sets the range (swapped when given the wrong way round) and keeps the value inside it.
    void SetRange(float minValue, float maxValue);
    float value() const { return value_; }
    /// Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// Value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void Awake() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screenPoint);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace platform
