/*
 * Fades one pooled panel in and out and runs the countdown that hides it. Initialise prepares a
 * transparent panel at full height, Show fades it in, and DisableAfter calls Hide later.
 * fadeTweenCase holds the running fade or collapse and disableTweenCase the countdown, so either
 * can be stopped alone. Their callbacks use this panel, which is why OnDestroy stops both.
 */
#include "ui/currency_ui.h"

#include <string>

#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "core/tween/ui_tweens.h"
#include "economy/currencies_helper.h"
#include "economy/currency.h"
#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {
const std::string EMPTY;
}

void CurrencyUI::Awake() {
    FindParts();
}

// Runs from Awake and again from Initialise, so a panel set up before its Awake has its parts too;
// parts already found are kept.
void CurrencyUI::FindParts() {
    if (!canvasGroup) canvasGroup = GetComponent<platform::CanvasGroup>();
    if (!rectTransform) rectTransform = GetComponent<platform::RectTransform>();
    if (!layoutElement) layoutElement = GetComponent<platform::LayoutElement>();
}

void CurrencyUI::OnDestroy() {
    // The countdown is a plain delayed call: it must not outlive the panel it would hide.
    KillDisable();
    KillFade();
}

void CurrencyUI::Initialise(Currency* currency_) {
    FindParts();
    currency = currency_;
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    // The last Hide may have collapsed a reused panel to height 0; without this it would take no
    // room in the bar.
    if (layoutElement) layoutElement->preferredHeight = PANEL_HEIGHT;
    if (icon && currency) icon->sprite = currency->icon;
    Redraw();
}

void CurrencyUI::Redraw() {
    if (currency) SetText(currency->AmountFormatted());
}

void CurrencyUI::SetAmount(int amount) {
    SetText(CurrenciesHelper::Format(amount));
}

void CurrencyUI::KillFade() {
    if (fadeTweenCase) fadeTweenCase->Kill();
    fadeTweenCase.reset();
}

void CurrencyUI::Show() {
    gameObject().SetActive(true);
    KillFade();
    if (canvasGroup) fadeTweenCase = Velmora::DOFade(*canvasGroup, 1.0f, FADE_TIME);
}

void CurrencyUI::ShowImmediately() {
    // A fade-out left running would lower the alpha again and end by deactivating the panel.
    KillFade();
    gameObject().SetActive(true);
    if (canvasGroup) canvasGroup->alpha = 1.0f;
}

void CurrencyUI::Hide() {
    KillFade();
    if (!canvasGroup) {
        gameObject().SetActive(false);
        return;
    }
    fadeTweenCase = Velmora::DOFade(*canvasGroup, 0.0f, FADE_TIME)->OnComplete([this] {
        if (!layoutElement) {
            gameObject().SetActive(false);
            return;
        }
        // At 0.3 s per step, the alpha reaches 0 after 0.3 s and the row height after 0.6 s; only
        // then is the object deactivated. The collapse takes over the fade's handle, so KillFade
        // can stop it as well.
        fadeTweenCase = Velmora::DOPreferredHeight(*layoutElement, 0.0f, FADE_TIME)->OnComplete([this] {
            fadeTweenCase.reset();
            gameObject().SetActive(false);
        });
    });
}

void CurrencyUI::DisableAfter(float seconds, Velmora::TweenCallback callback) {
    KillDisable();
    disableTweenCase = Velmora::Tween::DelayedCall(seconds, [this, callback = std::move(callback)] {
        Hide();
        // Runs as soon as Hide has started the fade, not when the fade has ended.
        if (callback) callback();
    });
}

void CurrencyUI::KillDisable() {
    if (disableTweenCase && !disableTweenCase->IsCompleted()) disableTweenCase->Kill();
    disableTweenCase.reset();
}

const std::string& CurrencyUI::Text() const {
    return text ? text->text : EMPTY;
}

void CurrencyUI::SetText(const std::string& value) {
    if (text) text->text = value;
}

const std::string& CurrencyUI::Icon() const {
    return icon ? icon->sprite : EMPTY;
}

void CurrencyUI::SetIcon(const std::string& sprite) {
    if (icon) icon->sprite = sprite;
}

bool CurrencyUI::IsVisible() const {
    return gameObject().activeSelf();
}
