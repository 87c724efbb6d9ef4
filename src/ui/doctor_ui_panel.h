#pragma once

#include <string>

#include "platform/component.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace platform

struct NurseSettings;
class UISecretaryWindow;

/// One worker slot of the HR window's hire tab: hired, the next one to hire (for money, a skip-it or a
/// rewarded video), or not yet available (dimmed).
class DoctorUIPanel : public platform::Component {
public:
    /// Alpha of a slot beyond the next one, and of a price the wallet cannot pay.
    static constexpr float DIMMED_ALPHA = 0.6f;

    platform::Image* buttonImage = nullptr;
    std::string buttonActiveSprite = "button_green";
    std::string buttonDisableSprite = "button_grey";
    platform::GameObject* adsButtonObject = nullptr;
    platform::GameObject* skipItButtonObject = nullptr;
    platform::GameObject* hiredObject = nullptr;
    platform::Text* priceText = nullptr;
    platform::Text* nameText = nullptr;
    platform::Image* iconImage = nullptr;
    platform::CanvasGroup* canvasGroup = nullptr;
    platform::CanvasGroup* priceCanvasGroup = nullptr;
    int id = 0;
    int price = 0;
    const NurseSettings* nurseSettings = nullptr;
    UISecretaryWindow* uiSecretaryWindow = nullptr;

    /// Binds the slot `id` of `window` with its offer and draws it for `openedNurses` hires so far.
    void Initialise(UISecretaryWindow& window, int slot, const NurseSettings& settings, int openedNurses);
    void Redraw(int openedNurses);
    /// 1 for a slot hired or next, 0.6 for one beyond.
    float GetPanelAlpha(int openedNurses) const;
    /// Hires with money when the wallet holds the price.
    void PurchaseButton();
    /// Hires for one skip-it, or for a rewarded video when none is held.
    void PurchaseAdButton();
    /// This slot is the next one to hire.
    bool IsNext() const { return next; }

    /// Builds a slot panel under `parent` (its place is set by the window).
    static DoctorUIPanel& Build(platform::Transform& parent);

private:
    bool next = false;
};
