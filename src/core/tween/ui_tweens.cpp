/*
 * Builds tweens for UI components on the generic property case, by giving Start a getter and a
 * setter that hold a raw pointer to the target. The getter is read once, while the case is
 * constructed, so a delayed tween begins from the value the property had at the call, not from the
 * one it has when the delay ends. From then on only the setter touches the component, until the
 * case completes or is killed.
 */
#include "core/tween/ui_tweens.h"

#include <cmath>
#include <memory>

#include "core/tween/tween_cases.h"
#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Velmora {

using platform::Color;
using platform::Vector2;

namespace {

// Callers name T explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <typename T>
TweenCasePtr Start(platform::Component& target, std::function<T()> getter,
                   std::function<void(const T&)> setter, const T& result, float time, float delay,
                   bool unscaledTime, TweenType type) {
    auto tweenCase = std::make_shared<TweenCaseProperty<T>>(getter, std::move(setter), result, time);
    // This binding is what makes the captured raw pointer usable: Validate fails once the
    // component or its object is gone, and the case ends without calling the setter.
    tweenCase->SetParentObject(target);
    // Delay, time mode and pass are set before StartTween, so the case is registered with its
    // final settings.
    tweenCase->SetDelay(delay);
    tweenCase->SetUnscaledMode(unscaledTime);
    tweenCase->SetType(type);
    return tweenCase->StartTween();
}

}  // namespace

TweenCasePtr DOAnchoredPosition(platform::RectTransform& target, const Vector2& result, float time,
                                float delay, bool unscaledTime, TweenType type) {
    platform::RectTransform* t = &target;
    return Start<Vector2>(
        target, [t] { return t->anchoredPosition; }, [t](const Vector2& v) { t->anchoredPosition = v; },
        result, time, delay, unscaledTime, type);
}

TweenCasePtr DOAnchoredPosition(platform::RectTransform& target, const platform::Vector3& result, float time,
                                float delay, bool unscaledTime, TweenType type) {
    return DOAnchoredPosition(target, Vector2(result.x, result.y), time, delay, unscaledTime, type);
}

TweenCasePtr DOPreferredHeight(platform::LayoutElement& target, float result, float time, float delay,
                               bool unscaledTime, TweenType type) {
    platform::LayoutElement* t = &target;
    // Progress is not clamped, so an overshooting easing passes the target for a while: from 100
    // to 200, an eased value of 1.1 sets 210.
    return Start<float>(
        target, [t] { return t->preferredHeight; }, [t](const float& v) { t->preferredHeight = v; }, result,
        time, delay, unscaledTime, type);
}

TweenCasePtr DOColor(platform::Graphic& target, const Color& result, float time, float delay,
                     bool unscaledTime, TweenType type) {
    platform::Graphic* g = &target;
    return Start<Color>(
        target, [g] { return g->color; }, [g](const Color& c) { g->color = c; }, result, time, delay,
        unscaledTime, type);
}

TweenCasePtr DOFade(platform::Graphic& target, float alpha, float time, float delay, bool unscaledTime,
                    TweenType type) {
    platform::Graphic* g = &target;
    // Writes alpha alone, so changes made to r, g and b during the fade are kept; DOColor replaces
    // all four channels on each pass.
    return Start<float>(
        target, [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha, time, delay,
        unscaledTime, type);
}

TweenCasePtr DOFade(platform::CanvasGroup& target, float alpha, float time, float delay, bool unscaledTime,
                    TweenType type) {
    platform::CanvasGroup* g = &target;
    return Start<float>(
        target, [g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, alpha, time, delay,
        unscaledTime, type);
}

TweenCasePtr DOFillAmount(platform::Image& target, float result, float time, float delay, bool unscaledTime,
                          TweenType type) {
    platform::Image* image = &target;
    return Start<float>(
        target, [image] { return image->fillAmount(); }, [image](const float& v) { image->SetFillAmount(v); },
        result, time, delay, unscaledTime, type);
}

TweenCasePtr DOFontSize(platform::Text& target, int result, float time, float delay, bool unscaledTime,
                        TweenType type) {
    platform::Text* text = &target;
    // The size is tweened as a float and rounded only when stored. From 10 to 13, linear progress
    // 0.5 gives 11.5, stored as 12; a plain cast would store 11 and reach 13 only at the very end.
    return Start<float>(
        target, [text] { return static_cast<float>(text->fontSize); },
        [text](const float& v) { text->fontSize = static_cast<int>(std::lround(v)); },
        static_cast<float>(result), time, delay, unscaledTime, type);
}

}  // namespace Velmora
