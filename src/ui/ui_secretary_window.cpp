/*
 * Runs a two-tab window for hiring and upgrades, from its opening for a zone to the end of its
 * slide out. Opening fits the hire rows to the zone and then asks for a turn; when the turn comes,
 * the object is woken, the controller shows the page and the hire tab is drawn. Purchases come
 * back as calls or events that redraw the rows in place. These steps share the zone, the current
 * tab, the running tweens and a flag for hires.
 */
#include "ui/ui_secretary_window.h"

#include "core/tween/ease.h"
#include "core/tween/tween.h"
#include "core/tween/tween_object_guard.h"
#include "core/tween/ui_tweens.h"
#include "economy/base_upgrade.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_events_handler.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/floating_joystick.h"
#include "tutorial/tutorial_controller.h"
#include "ui/doctor_ui_panel.h"
#include "ui/hr_window_parts.h"
#include "ui/ui_game.h"
#include "ui/upgrade_ui_panel.h"

using platform::Vector2;

namespace {
constexpr float FIRST_ROW_Y = -40.0f;
constexpr float ROW_STEP = 170.0f;
constexpr float PANEL_FADE_TIME = 0.6f;
constexpr float PANEL_FADE_DELAY = 0.2f;
constexpr float PANEL_FADE_STEP = 0.09f;
constexpr float HAPTIC_INTENSITY = 0.5f;
constexpr float HAPTIC_SHARPNESS = 0.7f;

void PlaceRow(platform::Component& panel, int index) {
    // Each row lies 170 below the one before: row 0 is at -40 less half a row height, row 2 at
    // -380 less the same half.
    if (auto* rect = panel.GetComponent<platform::RectTransform>())
        rect->anchoredPosition = {
            0.0f, FIRST_ROW_Y - hr_window_parts::ROW_SIZE.y * 0.5f - ROW_STEP * static_cast<float>(index)};
}
}  // namespace

void UISecretaryWindow::Initialise() {
    currentTab = -1;
    if (!upgradeUIPanels.empty() || !upgradesContainer) return;
    platform::Engine::BuildScope scope(platform::Engine::Current());
    for (const auto& upgrade : UpgradesController::ActiveUpgrades()) {
        if (!upgrade) continue;
        UpgradeUIPanel& panel = UpgradeUIPanel::Build(*upgradesContainer);
        // The row number is the count of rows so far, not the position in the registry, so a
        // skipped null entry leaves no gap: if the second of three is null, the third upgrade
        // takes row 1.
        PlaceRow(panel, static_cast<int>(upgradeUIPanels.size()));
        panel.Initialise(*this, *upgrade);
        upgradeUIPanels.push_back(&panel);
    }
}

void UISecretaryWindow::ApplyNurseSettings(Zone& owner) {
    // A plain pointer is kept, so the zone must stay alive for as long as the window may redraw or
    // hire for it.
    zone = &owner;
    if (!hireContainer) return;
    platform::Engine::BuildScope scope(platform::Engine::Current());
    const auto& offers = owner.nurseZoneSettings.nurseSettings;
    // Slot panels are kept and reused: a zone with fewer offers hides the rest.
    while (doctorUIPanels.size() < offers.size()) {
        DoctorUIPanel& panel = DoctorUIPanel::Build(*hireContainer);
        PlaceRow(panel, static_cast<int>(doctorUIPanels.size()));
        doctorUIPanels.push_back(&panel);
    }
    // With five rows and three offers, rows 0 to 2 are set up afresh and rows 3 and 4 are switched
    // off, which also makes Redraw skip them.
    for (std::size_t i = 0; i < doctorUIPanels.size(); ++i) {
        DoctorUIPanel* panel = doctorUIPanels[i];
        const bool used = i < offers.size();
        panel->gameObject().SetActive(used);
        if (used)
            panel->Initialise(*this, static_cast<int>(i), offers[i], owner.nurseZoneSettings.openedNurses);
    }
}

void UISecretaryWindow::Open(Zone& owner) {
    // The rows follow the new zone even when the window is already up; only the request for a turn
    // is left out then.
    ApplyNurseSettings(owner);
    if (!IsPageDisplayed()) modal.Open();
}

void UISecretaryWindow::TakeTurn() {
    gameObject().SetActive(true);
    UIController::ShowPage<UISecretaryWindow>();
}

void UISecretaryWindow::KillTweens() {
    for (const Velmora::TweenCasePtr& tween : tweens) Velmora::Tween::KillActive(tween);
    tweens.clear();
}

void UISecretaryWindow::ShowJoystick(bool shown) {
    FloatingJoystick* stick = mainPage ? mainPage->Joystick() : nullptr;
    if (!stick) return;
    if (shown)
        stick->EnableJoystick();
    else
        stick->DisableJoystick();
}

void UISecretaryWindow::PlayShowAnimation() {
    KillTweens();
    // A way out that was cut short leaves this flag set, and the next hide would then return at
    // once.
    hiding = false;
    hiredWhileOpen = false;
    // Listening lasts from here to the start of the way out; the check keeps a repeated show from
    // subscribing again.
    if (!upgradeListener.Active())
        upgradeListener = Velmora::Upgrades::UpgradesEventsHandler::OnUpgraded.Subscribe(
            [this](Velmora::Upgrades::UpgradeType type, Velmora::Upgrades::BaseUpgrade* upgrade) {
                OnUpgraded(type, upgrade);
            });
    ShowJoystick(false);
    if (fadeImage) {
        fadeImage->color.a = 0.0f;
        tweens.push_back(Velmora::DOFade(*fadeImage, FADE_ALPHA, SLIDE_TIME));
    }
    // Setting the tab to none makes ActivateTab apply the containers and colours again, so the
    // window opens on the hire tab whatever was shown last.
    currentTab = -1;
    ActivateTab(TAB_HIRE, true);
    if (!panelRectTransform) {
        UIController::OnPageOpened(this);
        return;
    }
    panelRectTransform->anchoredPosition = HIDE_POSITION;
    Velmora::TweenCasePtr slide =
        Velmora::DOAnchoredPosition(*panelRectTransform, DEFAULT_POSITION, SLIDE_TIME);
    slide->SetEasing(Velmora::Ease::Type::CircOut);
    slide->OnComplete([this] { UIController::OnPageOpened(this); });
    tweens.push_back(slide);
}

void UISecretaryWindow::PlayHideAnimation() {
    if (hiding) return;
    hiding = true;
    KillTweens();
    upgradeListener.Reset();
    if (fadeImage) tweens.push_back(Velmora::DOFade(*fadeImage, 0.0f, SLIDE_TIME));
    // The order matters: the object goes to sleep before the turn is given back, and the tutorial
    // hears of a hire last, when the window is out of the way.
    auto closed = [this] {
        currentTab = -1;
        hiding = false;
        UIController::OnPageClosed(this);
        ShowJoystick(true);
        gameObject().SetActive(false);
        modal.Close();
        // Only a hire made here is news for the tutorial: closing the window alone hires nobody.
        if (hiredWhileOpen) TutorialController::OnNurseHired();
        hiredWhileOpen = false;
    };
    if (!panelRectTransform) {
        closed();
        return;
    }
    Velmora::TweenCasePtr slide = Velmora::DOAnchoredPosition(*panelRectTransform, HIDE_POSITION, SLIDE_TIME);
    slide->SetEasing(Velmora::Ease::Type::CircIn);
    slide->OnComplete(closed);
    tweens.push_back(slide);
}

void UISecretaryWindow::ActivateTab(int index, bool animation) {
    // An index outside the list is ignored, so with no tabs built nothing is drawn.
    if (index < 0 || index >= static_cast<int>(tabs.size())) return;
    if (index != currentTab) {
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            const bool selected = static_cast<int>(i) == index;
            if (tabs[i].tabContainerObject) tabs[i].tabContainerObject->SetActive(selected);
            if (tabs[i].tabImage) tabs[i].tabImage->color = selected ? tabSelectedColor : tabDisabledColor;
        }
        currentTab = index;
    }
    // Choosing the tab already shown leaves containers and colours alone but still redraws the
    // rows, fading them in again if asked.
    Redraw(animation);
}

void UISecretaryWindow::FadePanelIn(platform::Component& panel, int index, float alpha) {
    auto* group = panel.GetComponent<platform::CanvasGroup>();
    if (!group) return;
    // Alpha drops to zero at once, before the delay runs, or the row would be seen first and then
    // vanish. Row i waits 0.2 + 0.09 * i seconds: row 3 starts at 0.47 and is done at 1.07.
    group->alpha = 0.0f;
    Velmora::TweenCasePtr fade = Velmora::DOFade(
        *group, alpha, PANEL_FADE_TIME, PANEL_FADE_DELAY + PANEL_FADE_STEP * static_cast<float>(index));
    fade->SetEasing(Velmora::Ease::Type::SineOut);
    tweens.push_back(fade);
}

void UISecretaryWindow::Redraw(bool animation) {
    if (currentTab == TAB_UPGRADES) {
        for (std::size_t i = 0; i < upgradeUIPanels.size(); ++i) {
            upgradeUIPanels[i]->Redraw();
            if (animation) FadePanelIn(*upgradeUIPanels[i], static_cast<int>(i), 1.0f);
        }
        return;
    }
    // Any value but the upgrades tab ends up here, including -1 for none. The count is read from
    // the zone on each redraw, so the caller need not pass it after a hire.
    const int hired = zone ? zone->nurseZoneSettings.openedNurses : 0;
    for (std::size_t i = 0; i < doctorUIPanels.size(); ++i) {
        DoctorUIPanel* panel = doctorUIPanels[i];
        if (!panel->gameObject().activeSelf()) continue;
        panel->Redraw(hired);
        // A row fades to the alpha it reports for this hire count, which need not be 1.
        if (animation) FadePanelIn(*panel, static_cast<int>(i), panel->GetPanelAlpha(hired));
    }
}

void UISecretaryWindow::OnUpgraded(Velmora::Upgrades::UpgradeType, Velmora::Upgrades::BaseUpgrade*) {
    // The arguments are not used: whichever upgrade rose, all upgrade rows are refreshed, even
    // when the hire tab is in front.
    for (UpgradeUIPanel* panel : upgradeUIPanels) panel->Redraw();
    platform::AudioController::PlaySound("moneySpendSound");
}

void UISecretaryWindow::OnJoystickTouched() {
    if (IsPageDisplayed()) HidePage();
}

void UISecretaryWindow::OnNursePurchased() {
    if (!zone) return;
    // No money is taken here, so the call must come after the slot has been paid for.
    zone->UnlockNurse();
    hiredWhileOpen = true;
    platform::Haptics::Pulse(HAPTIC_INTENSITY, HAPTIC_SHARPNESS);
    // The redraw waits for the next frame, by which time the window may have been destroyed; self
    // is tested before the captured pointer is used.
    Velmora::TweenTarget self(*this);
    Velmora::Tween::NextFrame([this, self] {
        if (self.Exists()) Redraw(false);
    });
    platform::AudioController::PlaySound("moneySpendSound");
}

void UISecretaryWindow::TabHireButton() {
    platform::AudioController::PlaySound("buttonSound");
    ActivateTab(TAB_HIRE, true);
}

void UISecretaryWindow::TabUpgradesButton() {
    platform::AudioController::PlaySound("buttonSound");
    ActivateTab(TAB_UPGRADES, true);
}

void UISecretaryWindow::LateUpdate() {
    UIGame* hud = UIController::GamePage();
    if (IsPageDisplayed() && hud && hud->Joystick() && hud->Joystick()->gameObject().activeSelf())
        hud->Joystick()->DisableJoystick();
}

void UISecretaryWindow::OnDestroy() {
    // The tween callbacks and the upgrade handler hold a pointer to this window, so both go before
    // it does.
    KillTweens();
    upgradeListener.Reset();
    UIPage::OnDestroy();
}

// The tabs are built empty: Initialise adds the upgrade rows and ApplyNurseSettings the hire rows,
// each into the container stored here.
UISecretaryWindow& UISecretaryWindow::Build(platform::Transform& canvas, UIGame& hud) {
    using namespace platform;
    Engine::BuildScope scope(Engine::Current());
    RectTransform& root = UIFactory::CreateStretched("UISecretaryWindow", canvas);
    root.gameObject().AddComponent<platform::Canvas>();
    root.gameObject().AddComponent<platform::GraphicRaycaster>();
    UISecretaryWindow& window = root.gameObject().AddComponent<UISecretaryWindow>();
    window.mainPage = &hud;

    // A press on the dimmed screen around the window is a touch of the stick: the window closes.
    Button& dim = UIFactory::CreateButton("Fade", root.transform(), "", "");
    dim.GetComponent<RectTransform>()->Stretch();
    window.fadeImage = dim.GetComponent<Image>();
    window.fadeImage->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    dim.onClick.Add([&window] { window.OnJoystickTouched(); });

    Image& panel =
        UIFactory::CreateImage("Panel", root.transform(), "panel_office", Color::FromHex(0xFFEBC8));
    panel.rectTransform()->sizeDelta = {960.0f, 1120.0f};
    panel.rectTransform()->anchoredPosition = HIDE_POSITION;
    window.panelRectTransform = panel.rectTransform();
    Text& title = UIFactory::CreateText("Title", panel.transform(), "HR Office", 60);
    title.rectTransform()->SetAnchors({0.5f, 1.0f});
    title.rectTransform()->anchoredPosition = {-60.0f, -60.0f};
    title.rectTransform()->sizeDelta = {600.0f, 90.0f};
    title.fontStyle = Text::FontStyle::Bold;
    title.color = Color::FromHex(0x4A3423);
    Button& close = UIFactory::CreateButton("CloseButton", panel.transform(), "button_close_red", "");
    RectTransform& closeRect = *close.GetComponent<RectTransform>();
    closeRect.SetAnchors({1.0f, 1.0f});
    closeRect.anchoredPosition = {-70.0f, -60.0f};
    closeRect.sizeDelta = {90.0f, 90.0f};
    close.onClick.Add([&window] {
        platform::AudioController::PlaySound("buttonSound");
        window.HidePage();
    });

    const char* names[] = {"Hire Staff", "Upgrades"};
    // The order fixes the indices: i = 0 must stay the hire tab and i = 1 the upgrades tab, to
    // match TAB_HIRE and TAB_UPGRADES, which ActivateTab compares with positions in the list.
    for (int i = 0; i < 2; ++i) {
        Button& tabButton =
            UIFactory::CreateButton(i == 0 ? "HireTab" : "UpgradesTab", panel.transform(), "btn_tab", "");
        RectTransform& tabRect = *tabButton.GetComponent<RectTransform>();
        tabRect.SetAnchors({0.5f, 1.0f});
        tabRect.anchoredPosition = {i == 0 ? -225.0f : 225.0f, -170.0f};
        tabRect.sizeDelta = {430.0f, 90.0f};
        Text& label = UIFactory::CreateText("Text", tabButton.transform(), names[i], 46);
        label.rectTransform()->Stretch();
        // The label covers the whole tab, so it is left out of press detection and the button gets
        // the press.
        label.raycastTarget = false;
        if (i == 0)
            tabButton.onClick.Add([&window] { window.TabHireButton(); });
        else
            tabButton.onClick.Add([&window] { window.TabUpgradesButton(); });
        RectTransform& container =
            UIFactory::CreateRect(i == 0 ? "HireTabContainer" : "UpgradesTabContainer", panel.transform());
        container.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // Stretched over the panel, the container is 230 shorter and moved down by half of that,
        // so the whole cut is at the top, where the title and tabs are: 1120 becomes 890, with the
        // bottom edges level.
        container.sizeDelta = {0.0f, -230.0f};
        container.anchoredPosition = {0.0f, -115.0f};
        (i == 0 ? window.hireContainer : window.upgradesContainer) = &container.transform();
        window.tabs.push_back(Tab{tabButton.GetComponent<Image>(), &label, &container.gameObject()});
    }
    root.gameObject().SetActive(false);
    return window;
}
