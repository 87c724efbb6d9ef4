#pragma once

#include "core/tween/tween_case.h"
#include "platform/math.h"

namespace platform {
class RectTransform;
class LayoutElement;
class Graphic;
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

// Tweens of the UI model: positions, sizes, colours and fades. Every operation captures the current value
// as its start, starts the case at once and returns it; the case ends silently when the element's object
// is destroyed. The trailing parameters are always (time, delay, unscaledTime, type).

namespace Velmora {

/// Anchored position of a UI element.
TweenCasePtr DOAnchoredPosition(platform::RectTransform& target, const platform::Vector2& result, float time,
                                float delay = 0.0f, bool unscaledTime = false,
                                TweenType type = TweenType::Update);
/// Anchored position from a 3-D value (z is not part of the UI layout and is dropped).
TweenCasePtr DOAnchoredPosition(platform::RectTransform& target, const platform::Vector3& result, float time,
                                float delay = 0.0f, bool unscaledTime = false,
                                TweenType type = TweenType::Update);
/// Preferred height of a layout element.
TweenCasePtr DOPreferredHeight(platform::LayoutElement& target, float result, float time, float delay = 0.0f,
                               bool unscaledTime = false, TweenType type = TweenType::Update);
/// Colour of an image or a text (alpha included).
TweenCasePtr DOColor(platform::Graphic& target, const platform::Color& result, float time, float delay = 0.0f,
                     bool unscaledTime = false, TweenType type = TweenType::Update);
/// Alpha of an image or a text; the colour stays.
TweenCasePtr DOFade(platform::Graphic& target, float alpha, float time, float delay = 0.0f,
                    bool unscaledTime = false, TweenType type = TweenType::Update);
/// Alpha of a canvas group.
TweenCasePtr DOFade(platform::CanvasGroup& target, float alpha, float time, float delay = 0.0f,
                    bool unscaledTime = false, TweenType type = TweenType::Update);
/// Fill amount of a filled image.
TweenCasePtr DOFillAmount(platform::Image& target, float result, float time, float delay = 0.0f,
                          bool unscaledTime = false, TweenType type = TweenType::Update);
/// Font size of a text, rounded to whole sizes as it goes.
TweenCasePtr DOFontSize(platform::Text& target, int result, float time, float delay = 0.0f,
                        bool unscaledTime = false, TweenType type = TweenType::Update);

}  // namespace Velmora
