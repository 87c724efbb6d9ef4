#pragma once

#include "core/tween/loop_tween.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui/rect_transform.h"

namespace Velmora {

/// Loops the anchored position of the object's UI element (an object without one is left alone).
class DoAnchoredPositionTween : public LoopTween<platform::RectTransform, platform::Vector2> {
protected:
    platform::RectTransform& GetTarget() override { return *GetComponent<platform::RectTransform>(); }
    platform::Vector2 GetValue() override {
        const platform::RectTransform* rect = GetComponent<platform::RectTransform>();
        return rect ? rect->anchoredPosition : platform::Vector2(0.0f);
    }
    void SetValue(const platform::Vector2& position) override {
        if (platform::RectTransform* rect = GetComponent<platform::RectTransform>())
            rect->anchoredPosition = position;
    }
};

}  // namespace Velmora
