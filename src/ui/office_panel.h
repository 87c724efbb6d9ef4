#pragma once

#include <cstdint>
#include <vector>

#include "core/tween/tween_case.h"
#include "economy/upgrade_box.h"
#include "platform/component.h"
#include "platform/event.h"
#include "ui/modal_queue.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

class CustomUpgrade;
class UIGame;
class UpgradeBtnScript;

/// The HUD's office panel, opened by an HR desk while the player stands on its spot: a manager half
/// with one box per upgrade of the registry (icon, title, level, price and the ways to pay) and a
/// staff half with the hiring box. A desk shows one half. While open it keeps every box in step with
/// the wallet and the upgrade levels, so a purchase in one box refreshes what the others can afford.
class OfficePanel : public platform::Component {
public:
    /// Object names under the HUD's safe area, for look-ups by path
    /// ("OfficePanel/Manager/PlayerStrength/BuyButton", "OfficePanel/Staff/Hire/BuyButton").
    static constexpr const char* OBJECT = "OfficePanel";
    static constexpr const char* MANAGER = "Manager";
    static constexpr const char* STAFF = "Staff";
    static constexpr const char* HIRE_BOX = "Hire";
    /// The tab strip switching between the halves ("OfficePanel/Tabs/HireTab"), shown while the desk's
    /// zone has workers to hire.
    static constexpr const char* TABS = "Tabs";
    static constexpr const char* UPGRADES_TAB = "UpgradesTab";
    static constexpr const char* HIRE_TAB = "HireTab";
    /// Tab colours: the shown half's tab, the other one.
    static constexpr std::uint32_t TAB_SELECTED_COLOR = 0xF77F00;
    static constexpr std::uint32_t TAB_DISABLED_COLOR = 0xC9B79C;
    static constexpr const char* BUY_BUTTON = "BuyButton";
    static constexpr const char* SKIP_IT_BUTTON = "SkipItButton";
    static constexpr const char* VIDEO_BUTTON = "VideoButton";
    static constexpr const char* PRICE = "Price";
    static constexpr const char* TITLE = "Title";
    static constexpr const char* LEVEL = "Level";
    static constexpr const char* ICON = "Icon";
    static constexpr const char* FILL = "Fill";
    static constexpr const char* MAX = "Max";
    /// The HUD's staff counter beside the currency bar: an icon and the zone's workers followed by " / 3".
    static constexpr const char* WORKER_COUNTER = "WorkerCounter";
    /// Seconds of the panel's pop-in, and of its pop-out when played backwards.
    static constexpr float ANIMATION_TIME = 0.2f;

    /// One upgrade's box with the labels the box script leaves to the panel.
    struct Row {
        UpgradeBtnScript* button = nullptr;
        platform::Text* title = nullptr;
        platform::Text* level = nullptr;
    };

    /// The upgrade half and the hiring half.
    platform::GameObject* managerUpgrade = nullptr;
    platform::GameObject* staffUpgrade = nullptr;
    /// The hiring box; it also lists the upgrade boxes in registry order.
    CustomUpgrade* customUpgrade = nullptr;
    /// Where the upgrade boxes are laid out, top down.
    platform::Transform* boxesContainer = nullptr;
    platform::CanvasGroup* canvasGroup = nullptr;
    std::vector<Row> rows;
    /// The tab strip and its two tabs; each half's heading shows instead while the strip is hidden.
    platform::GameObject* tabs = nullptr;
    platform::Image* upgradesTabImage = nullptr;
    platform::Image* hireTabImage = nullptr;
    platform::GameObject* managerHeading = nullptr;
    platform::GameObject* staffHeading = nullptr;

    /// Builds the panel, hidden, under `parent` and wires it into the HUD's office fields; the upgrade
    /// boxes follow in Initialise, once the upgrades are registered.
    static OfficePanel& Build(platform::Transform& parent, UIGame& hud);

    /// Makes one box per registered upgrade, in registry order, once.
    void Initialise();
    /// Shows the panel and pops it in (in its turn among the HUD's panels); backwards, pops it out and
    /// hides it at the end, or drops it from the line when it was still waiting.
    void PlayOpenAnimation(bool backwards);
    Modal& OfficeModal() { return modal; }
    /// Redraws every bound box and its title and "LVL n" label (and the hiring box once bound).
    void RedrawBoxes();
    /// Shown and not on its way out.
    bool IsOpened() const;
    /// Shows one half and marks its tab; the other half hides.
    void ShowHalf(UpgradeBox::Staff_Properties half);
    /// The half now shown.
    UpgradeBox::Staff_Properties ShownHalf() const;
    /// Shows the tab strip (the desk's zone has workers to hire) or each half's heading instead.
    void SetTabsShown(bool shown);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Row BuildRow(int index);
    /// Builds the HUD's staff counter under `parent` when the HUD has none, and keeps its text in step
    /// with the zones' worker counts.
    static void BuildWorkerCounter(platform::Transform& parent, UIGame& hud, OfficePanel& panel);
    void KillAnimation();
    void PopIn();

    bool closing = false;
    Modal modal{"Office", [this] { PopIn(); }};
    Velmora::TweenCasePtr fadeCase;
    Velmora::TweenCasePtr scaleCase;
    platform::Subscription currencyListener;
    platform::Subscription upgradeListener;
    platform::Subscription workerCountListener;
};
