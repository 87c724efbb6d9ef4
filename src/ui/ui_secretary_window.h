#pragma once

#include <string>
#include <vector>

#include "core/tween/tween_case.h"
#include "economy/upgrade_type.h"
#include "platform/event.h"
#include "platform/math.h"
#include "ui/modal_queue.h"
#include "ui/ui_controller.h"
#include "ui/ui_page.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

namespace Velmora::Upgrades {
class BaseUpgrade;
}
class DoctorUIPanel;
class UIGame;
class UpgradeUIPanel;
class Zone;

/// The HR window: a page over the HUD with a hire tab listing the zone's worker slots and an upgrades tab
/// listing every upgrade, each bought for money, a skip-it or a rewarded video. The HUD's staff counter
/// opens it for the zone the player is in; a press outside the window or on its close button closes it.
class UISecretaryWindow : public UIPage {
public:
    static constexpr int TAB_HIRE = 0;
    static constexpr int TAB_UPGRADES = 1;
    static constexpr platform::Vector2 DEFAULT_POSITION{0.0f, 95.0f};
    static constexpr platform::Vector2 HIDE_POSITION{0.0f, -2000.0f};
    static constexpr float FADE_ALPHA = 0.25f;
    static constexpr float SLIDE_TIME = 0.5f;

    struct Tab {
        platform::Image* tabImage = nullptr;
        platform::Text* tabText = nullptr;
        platform::GameObject* tabContainerObject = nullptr;
    };

    platform::Image* fadeImage = nullptr;
    platform::RectTransform* panelRectTransform = nullptr;
    platform::Color tabSelectedColor = platform::Color::FromHex(0xF77F00);
    platform::Color tabDisabledColor = platform::Color::white();
    std::vector<Tab> tabs;
    UIGame* mainPage = nullptr;
    Zone* zone = nullptr;
    std::vector<DoctorUIPanel*> doctorUIPanels;
    std::vector<UpgradeUIPanel*> upgradeUIPanels;
    int currentTab = -1;

    /// One panel per registered upgrade, in registry order.
    void Initialise() override;
    /// One slot panel per worker offer of `zone`, drawn for its hires so far.
    void ApplyNurseSettings(Zone& zone);
    /// Opens the window for `zone` in its turn among the HUD's panels.
    void Open(Zone& zone);
    /// Shows tab `index` (nothing new when it is shown already) and redraws it.
    void ActivateTab(int index, bool animation);
    /// Redraws the tab shown; with `animation` its panels fade in one after another.
    void Redraw(bool animation);
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    /// An upgrade rose (here, on the office panel or by reward): every upgrade panel is redrawn.
    void OnUpgraded(Velmora::Upgrades::UpgradeType type, Velmora::Upgrades::BaseUpgrade* upgrade);
    /// A press outside the window (where the stick would be) closes it.
    void OnJoystickTouched();
    /// A slot was paid for: the zone hires and spawns its next worker.
    void OnNursePurchased();
    void TabHireButton();
    void TabUpgradesButton();
    /// Keeps the stick away while the page is up (a camera tour ending under it would bring it back).
    void LateUpdate() override;
    void OnDestroy() override;

    /// Builds the window, hidden, on the main canvas `canvas`; the controller still has to list it.
    static UISecretaryWindow& Build(platform::Transform& canvas, UIGame& hud);

private:
    void KillTweens();
    void TakeTurn();
    void ShowJoystick(bool shown);
    void FadePanelIn(platform::Component& panel, int index, float alpha);

    platform::Transform* hireContainer = nullptr;
    platform::Transform* upgradesContainer = nullptr;
    // The page's object wakes only in its turn: waiting, none of its buttons can be reached.
    Modal modal{"HRWindow", [this] { TakeTurn(); }};
    std::vector<Velmora::TweenCasePtr> tweens;
    // On its way out: a second press of a close button does not start the way out again.
    bool hiding = false;
    platform::Subscription upgradeListener;
    // A worker hired while the window was open: its closing tells the tutorial.
    bool hiredWhileOpen = false;
};
