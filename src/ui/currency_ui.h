#pragma once

#include "core/tween/tween_case.h"
#include "platform/component.h"

namespace platform {
class CanvasGroup;
class Image;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace platform

class Currency;

/// One panel of the HUD's currency bar: an icon and the amount, faded in and out, collapsing its row
/// in the bar when it hides.
class CurrencyUI : public platform::Component {
public:
    /// Row height of a shown panel in the bar's layout.
    static constexpr float PANEL_HEIGHT = 115.0f;
    /// Seconds of each fade and of the collapse.
    static constexpr float FADE_TIME = 0.3f;

    /// The amount label (set by the panel template).
    platform::Text* text = nullptr;
    /// The currency icon (set by the panel template).
    platform::Image* icon = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Shows `currency`: transparent until Show, full row height, its icon and amount.
    void Initialise(Currency* currency);
    /// Text := the currency's formatted amount.
    void Redraw();
    /// Text := `amount` in the currency format.
    void SetAmount(int amount);
    /// Activates the panel and fades it in.
    void Show();
    /// Activates the panel fully opaque at once.
    void ShowImmediately();
    /// Fades out, collapses the row, then deactivates the panel (it returns to its pool).
    void Hide();
    /// After `seconds`: Hide, then `callback`.
    void DisableAfter(float seconds, Velmora::TweenCallback callback);
    /// Cancels a countdown that has not run yet.
    void KillDisable();

    const std::string& Text() const;
    void SetText(const std::string& value);
    const std::string& Icon() const;
    void SetIcon(const std::string& sprite);
    /// The panel's object is active.
    bool IsVisible() const;
    Currency* GetCurrency() const { return currency; }
    platform::CanvasGroup* CanvasGroup() const { return canvasGroup; }
    platform::LayoutElement* LayoutElement() const { return layoutElement; }

private:
    void FindParts();
    void KillFade();

    platform::CanvasGroup* canvasGroup = nullptr;
    platform::RectTransform* rectTransform = nullptr;
    platform::LayoutElement* layoutElement = nullptr;
    Velmora::TweenCasePtr fadeTweenCase;
    Velmora::TweenCasePtr disableTweenCase;
    Currency* currency = nullptr;
};
