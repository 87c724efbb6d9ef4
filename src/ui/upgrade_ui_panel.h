#pragma once

#include <string>

#include "platform/component.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Velmora::Upgrades {
class BaseUpgrade;
}
class UpgradeBtnScript;
class UISecretaryWindow;
class Zone;

/// One upgrade of the HR window's upgrades tab: its name, icon and "LVL n", and the next level for money,
/// a skip-it or a rewarded video, or the "max" mark at the last level. Pricing and buying are the office
/// panel's box's own (UpgradeBtnScript), so both places sell the same level at the same price.
class UpgradeUIPanel : public platform::Component {
public:
    /// "LVL {0}" with the level shown from 1.
    static constexpr const char* LEVEL = "LVL {0}";
    static constexpr float DIMMED_ALPHA = 0.6f;

    platform::Image* iconImage = nullptr;
    platform::Image* buttonImage = nullptr;
    std::string buttonActiveSprite = "button_green";
    std::string buttonDisableSprite = "button_grey";
    platform::GameObject* adsButtonObject = nullptr;
    platform::GameObject* skipItButtonObject = nullptr;
    platform::GameObject* maxObject = nullptr;
    platform::Text* priceText = nullptr;
    platform::Text* levelText = nullptr;
    platform::Text* nameText = nullptr;
    platform::CanvasGroup* canvasGroup = nullptr;
    platform::CanvasGroup* priceCanvasGroup = nullptr;
    Velmora::Upgrades::BaseUpgrade* upgrade = nullptr;
    UISecretaryWindow* uiSecretaryWindow = nullptr;

    /// Binds the panel to `upgrade` of `window`.
    void Initialise(UISecretaryWindow& window, Velmora::Upgrades::BaseUpgrade& upgrade);
    /// Prices the next level in the window's zone and draws the panel.
    void Redraw();
    void PurchaseButton();
    void PurchaseAdButton();
    /// "LVL n" for a level counted from 0.
    static std::string LevelLabel(int level);

    /// Builds an upgrade panel under `parent` (its place is set by the window).
    static UpgradeUIPanel& Build(platform::Transform& parent);

private:
    UpgradeBtnScript* box = nullptr;
};
