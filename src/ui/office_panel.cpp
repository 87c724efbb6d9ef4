/*
 * Builds the office window with its upgrade and hiring halves, and runs its opening, closing and
 * redrawing. Build makes the frame, the one hiring box, the tabs and the HUD's worker counter, and
 * leaves the window hidden. Initialise has to run once the active upgrades are known, since it
 * makes a box for each of them. Opening goes through the modal queue, so the window may have to
 * wait its turn, and closing gives that turn up only when the shrinking has ended. While the
 * window is enabled, currency and upgrade events redraw the boxes.
 */
#include "ui/office_panel.h"

#include <string>

#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/ui_tweens.h"
#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/custom_upgrade.h"
#include "economy/upgrade_btn_script.h"
#include "economy/upgrade_type.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_events_handler.h"
#include "level/zone.h"
#include "level/zone_links.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/ui_game.h"

using namespace platform;

namespace {

constexpr Vector2 PANEL_SIZE{980.0f, 910.0f};
// Between the stick's resting ring and the tutorial's instruction, so the thumb can walk the player off
// the spot while the panel shows.
constexpr Vector2 PANEL_POSITION{0.0f, 95.0f};
// Inside the 930 wide box the parts run from left to right: icon -445 to -325, texts and bar -320
// to 80, skip-it or video button 105 to 235, buy button 240 to 450. Moving or widening one means
// checking its neighbours.
constexpr Vector2 BOX_SIZE{930.0f, 150.0f};
// Distance between the centres of two boxes: 150 of height plus a gap of 15. Five boxes fit the
// panel's height of 910, as the fifth has its centre at -820 and its bottom edge at -895; a sixth
// would hang out below.
constexpr float BOX_SPACING = 165.0f;
// Centre of the first box, measured from the panel's top. Its upper edge is at -85, exactly where
// the tabs end (-45 - 40).
constexpr float FIRST_BOX_Y = -160.0f;
// Scale the window grows from when it opens and shrinks to when it closes.
constexpr float CLOSED_SCALE = 0.85f;
constexpr Vector2 WORKER_COUNTER_POSITION{30.0f, -300.0f};
constexpr Vector2 WORKER_COUNTER_SIZE{290.0f, 100.0f};

void Place(RectTransform& rect, const Vector2& position, const Vector2& size) {
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

Text& Label(const std::string& name, Transform& parent, const std::string& text, int size,
            TextAnchor alignment, const Vector2& position, const Vector2& box, std::uint32_t colour) {
    Text& label = UIFactory::CreateText(name, parent, text, size, alignment);
    label.color = Color::FromHex(colour);
    Place(*label.rectTransform(), position, box);
    return label;
}

/// One box of the panel: the parts the box scripts drive, plus its title and level labels.
struct BuiltBox {
    // The card's object; the caller adds the script that drives the box to it.
    GameObject* object = nullptr;
    UpgradeBox box;
    Text* title = nullptr;
    Text* level = nullptr;
};

// Makes the look of one box and collects pointers to its parts, but attaches no script: Build adds
// a CustomUpgrade for hiring, BuildRow an UpgradeBtnScript for an upgrade. `y` is the centre of
// the card below the parent's top edge, so it is negative.
BuiltBox BuildBox(Transform& parent, const std::string& name, UpgradeBox::Staff_Properties type, float y) {
    BuiltBox built;
    Image& card = UIFactory::CreateImage(name, parent, "card_white", Color::FromHex(0xFFF8EC));
    RectTransform& cardRect = *card.rectTransform();
    cardRect.SetAnchors({0.5f, 1.0f});
    Place(cardRect, {0.0f, y}, BOX_SIZE);
    // The card itself lets presses through: a finger on it still steers; only its buttons catch.
    card.raycastTarget = false;
    built.object = &card.gameObject();
    Transform& at = card.transform();

    Image& icon = UIFactory::CreateImage(OfficePanel::ICON, at, "icon_staff");
    Place(*icon.rectTransform(), {-385.0f, 0.0f}, {120.0f, 120.0f});
    icon.preserveAspect = true;
    icon.raycastTarget = false;

    built.title = &Label(OfficePanel::TITLE, at, "", 44, TextAnchor::MiddleLeft, {-120.0f, 36.0f},
                         {400.0f, 56.0f}, 0x4A3423);
    built.level = &Label(OfficePanel::LEVEL, at, "", 32, TextAnchor::MiddleLeft, {-120.0f, -10.0f},
                         {400.0f, 44.0f}, 0x8A6A4A);

    Image& barBack = UIFactory::CreateImage("FillBack", at, "bar_grey", Color::FromHex(0xE2D6C4));
    Place(*barBack.rectTransform(), {-120.0f, -50.0f}, {400.0f, 22.0f});
    barBack.raycastTarget = false;
    Image& fill = UIFactory::CreateImage(OfficePanel::FILL, barBack.transform(), "bar_fill_green");
    fill.rectTransform()->Stretch();
    // The bar grows by its fill amount, not by its width: the image stays stretched over the grey
    // back and shows only a part of itself, starting empty.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = 0;
    fill.SetFillAmount(0.0f);
    fill.raycastTarget = false;

    // The skip-it and video buttons take the same rectangle, so showing both would put one over
    // the other.
    Button& skipIt = UIFactory::CreateButton(OfficePanel::SKIP_IT_BUTTON, at, "btn_skipit", "");
    Place(*skipIt.GetComponent<RectTransform>(), {170.0f, 0.0f}, {130.0f, 110.0f});
    Button& video = UIFactory::CreateButton(OfficePanel::VIDEO_BUTTON, at, "btn_video", "");
    Place(*video.GetComponent<RectTransform>(), {170.0f, 0.0f}, {130.0f, 110.0f});

    Button& buy =
        UIFactory::CreateButton(OfficePanel::BUY_BUTTON, at, UpgradeBox::HudSprites().moneyBtnSprite, "");
    Place(*buy.GetComponent<RectTransform>(), {345.0f, 0.0f}, {210.0f, 110.0f});
    Text& price = Label(OfficePanel::PRICE, buy.transform(), "", 42, TextAnchor::MiddleCenter, {0.0f, 0.0f},
                        {200.0f, 100.0f}, 0xFFFFFF);

    // The badge spans x 170 to 430 and so lies over the places of the buttons. It starts hidden,
    // and the buttons have to go when it is shown.
    Image& max = UIFactory::CreateImage(OfficePanel::MAX, at, "badge_done_green");
    Place(*max.rectTransform(), {300.0f, 0.0f}, {260.0f, 110.0f});
    max.raycastTarget = false;
    Label("Text", max.transform(), "MAX", 48, TextAnchor::MiddleCenter, {0.0f, 0.0f}, {250.0f, 100.0f},
          0xFFFFFF);
    max.gameObject().SetActive(false);

    built.box.type = type;
    built.box.upgradefill = &fill;
    built.box.upgradeIcon = &icon;
    built.box.price = &price;
    built.box.skipIts = &skipIt;
    built.box._videoBtn = &video;
    built.box._moneyBuyBtn = &buy;
    built.box.Max = &max;
    return built;
}

// Makes one half as a layer over the whole panel, so both halves share the same space and ShowHalf
// has to switch between them. The heading's object goes back through `headingObject`, because
// SetTabsShown hides it on its own while the half stays up.
RectTransform& Half(const std::string& name, Transform& panel, const std::string& heading,
                    GameObject*& headingObject) {
    RectTransform& half = UIFactory::CreateStretched(name, panel);
    Text& title = Label("Heading", half.transform(), heading, 56, TextAnchor::MiddleCenter, {0.0f, -45.0f},
                        {900.0f, 70.0f}, 0x4A3423);
    title.rectTransform()->SetAnchors({0.5f, 1.0f});
    headingObject = &title.gameObject();
    return half;
}

/// One tab of the strip at the top of the panel, where the headings stand.
Image& Tab(Transform& strip, const std::string& name, const std::string& label, float x) {
    // The button's image is returned because ShowHalf tints it; the caller reaches the Button
    // through it to add the press handler. At x -225 and 225 with a width of 440, the two tabs
    // leave 10 units between them.
    Button& button = UIFactory::CreateButton(name, strip, "btn_tab", "");
    RectTransform& rect = *button.GetComponent<RectTransform>();
    rect.SetAnchors({0.5f, 1.0f});
    Place(rect, {x, -45.0f}, {440.0f, 80.0f});
    Label("Text", button.transform(), label, 46, TextAnchor::MiddleCenter, {0.0f, 0.0f}, {430.0f, 76.0f},
          0xFFFFFF);
    return *button.GetComponent<Image>();
}

}  // namespace

// Makes the whole window under `parent` and hands its parts to the HUD. The upgrade half gets only
// its heading here; its boxes come with Initialise.
OfficePanel& OfficePanel::Build(Transform& parent, UIGame& hud) {
    Engine::BuildScope scope(Engine::Current());
    Image& background = UIFactory::CreateImage(OBJECT, parent, "panel_office", Color::FromHex(0xFFEBC8));
    RectTransform& rect = *background.rectTransform();
    rect.SetAnchors({0.5f, 0.5f});
    Place(rect, PANEL_POSITION, PANEL_SIZE);
    background.raycastTarget = false;
    GameObject& object = background.gameObject();
    OfficePanel& panel = object.AddComponent<OfficePanel>();
    panel.canvasGroup = &object.AddComponent<CanvasGroup>();

    RectTransform& manager = Half(MANAGER, object.transform(), "Upgrades", panel.managerHeading);
    panel.managerUpgrade = &manager.gameObject();
    panel.boxesContainer = &manager.transform();

    RectTransform& staff = Half(STAFF, object.transform(), "Hire Staff", panel.staffHeading);
    panel.staffUpgrade = &staff.gameObject();
    // Hiring has a single box, which stands where the first upgrade box stands in the other half.
    BuiltBox hire = BuildBox(staff.transform(), HIRE_BOX, UpgradeBox::Staff_Properties::Hire, FIRST_BOX_Y);
    hire.title->text = "Worker";
    CustomUpgrade& hiring = hire.object->AddComponent<CustomUpgrade>();
    hiring._hiringBox = hire.box;
    panel.customUpgrade = &hiring;

    RectTransform& strip = UIFactory::CreateStretched(TABS, object.transform());
    panel.tabs = &strip.gameObject();
    panel.upgradesTabImage = &Tab(strip.transform(), UPGRADES_TAB, "Upgrades", -225.0f);
    panel.hireTabImage = &Tab(strip.transform(), HIRE_TAB, "Hire Staff", 225.0f);
    // The handlers keep a plain pointer to the panel; the buttons they belong to hang under the
    // panel's own object.
    OfficePanel* self = &panel;
    panel.upgradesTabImage->GetComponent<Button>()->onClick.Add([self] {
        platform::AudioController::PlaySound("buttonSound");
        self->ShowHalf(UpgradeBox::Staff_Properties::Upgrade);
    });
    panel.hireTabImage->GetComponent<Button>()->onClick.Add([self] {
        platform::AudioController::PlaySound("buttonSound");
        self->ShowHalf(UpgradeBox::Staff_Properties::Hire);
    });
    // The window starts with headings instead of tabs, as both stand in the same strip at the top.
    panel.SetTabsShown(false);

    // The counter goes under `parent`, beside the panel and not inside it, so hiding the panel
    // does not hide the counter.
    BuildWorkerCounter(parent, hud, panel);
    hud._upgradePanel = &panel;
    hud._managerUpgrade = panel.managerUpgrade;
    hud.staffUpgrade = panel.staffUpgrade;
    hud._Cupgrade = &hiring;
    // Hidden last, when all parts are in place; PopIn is what activates it.
    object.SetActive(false);
    return panel;
}

// Makes the counter only when the HUD has none yet, then subscribes its text to the worker count.
// A HUD that already has an icon keeps it, and if it has no count text there is nothing to write
// to and no subscription is made.
void OfficePanel::BuildWorkerCounter(Transform& parent, UIGame& hud, OfficePanel& panel) {
    if (!hud.workerIcon) {
        // Under the currency bar's two rows at the top left. A press opens the HR window.
        Button& back = UIFactory::CreateButton(WORKER_COUNTER, parent, "panel_currency_black", "");
        back.GetComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.45f);
        RectTransform& rect = *back.GetComponent<RectTransform>();
        rect.SetAnchors({0.0f, 1.0f});
        rect.pivot = {0.0f, 1.0f};
        Place(rect, WORKER_COUNTER_POSITION, WORKER_COUNTER_SIZE);
        UIGame* game = &hud;
        back.onClick.Add([game] { game->OpenSecretaryWindow(); });
        Image& icon = UIFactory::CreateImage(ICON, back.transform(), "icon_staff");
        icon.rectTransform()->SetAnchors({0.0f, 0.5f});
        icon.rectTransform()->pivot = {0.0f, 0.5f};
        Place(*icon.rectTransform(), {14.0f, 0.0f}, {80.0f, 80.0f});
        icon.raycastTarget = false;
        // The caption says what the count is; the count stands under it, both right of the icon.
        Text& caption = Label("Caption", back.transform(), "Staff", 32, TextAnchor::LowerLeft, {0.0f, 0.0f},
                              {170.0f, 40.0f}, 0xFFE9A8);
        // The pivots split the counter at its middle line: the caption's lower edge sits 4 above
        // it, the count's upper edge 2 above it. Their x of 106 is the icon's right edge (14 + 80)
        // plus a gap of 12.
        caption.rectTransform()->SetAnchors({0.0f, 0.5f});
        caption.rectTransform()->pivot = {0.0f, 0.0f};
        caption.rectTransform()->anchoredPosition = {106.0f, 4.0f};
        caption.raycastTarget = false;
        Text& count = Label("Count", back.transform(), "0 / 3", 46, TextAnchor::UpperLeft, {0.0f, 0.0f},
                            {170.0f, 50.0f}, 0xFFFFFF);
        count.rectTransform()->SetAnchors({0.0f, 0.5f});
        count.rectTransform()->pivot = {0.0f, 1.0f};
        count.rectTransform()->anchoredPosition = {106.0f, 2.0f};
        count.fontStyle = Text::FontStyle::Bold;
        count.raycastTarget = false;
        hud.workerIcon = &back.gameObject();
        hud.workerCount = &count;
        // Hidden until other code shows it through `workerIcon`.
        back.gameObject().SetActive(false);
    }
    if (!hud.workerCount) return;
    Text* text = hud.workerCount;
    UIGame* game = &hud;
    // The panel holds this subscription until OnDestroy, unlike those made in OnEnable, so the
    // count stays current while the window is closed. With two active nurses the text reads "2 /
    // 3". The zone is remembered as the one the counter now speaks for.
    panel.workerCountListener = ZoneLinks::OnWorkerCountShown.Subscribe([text, game](Zone& zone) {
        text->text = std::to_string(zone.ActiveNursesAmount()) + " / 3";
        game->workerCountZone = &zone;
    });
}

// Makes the box for one entry of ActiveUpgrades. The index is not checked, so it must be below the
// list's size, as in Initialise's loop. Index 2 puts the box at -160 - 165 * 2 = -490.
OfficePanel::Row OfficePanel::BuildRow(int index) {
    const auto& upgrade = UpgradesController::ActiveUpgrades()[static_cast<std::size_t>(index)];
    BuiltBox built = BuildBox(*boxesContainer, Velmora::Upgrades::UpgradeTypeName(upgrade->UpgradeType()),
                              UpgradeBox::Staff_Properties::Upgrade,
                              FIRST_BOX_Y - BOX_SPACING * static_cast<float>(index));
    // An upgrade without an icon keeps the staff icon BuildBox has put there.
    if (!upgrade->Icon().empty()) built.box.upgradeIcon->sprite = upgrade->Icon();
    built.title->text = upgrade->Title();
    UpgradeBtnScript& button = built.object->AddComponent<UpgradeBtnScript>();
    button._upgradeBox = built.box;
    return Row{&button, built.title, built.level};
}

// Makes the upgrade boxes once: when rows exist, a further call does nothing. If there were no
// active upgrades yet, the rows stay empty and a later call tries again. Upgrades that become
// active after the rows are made get no box.
void OfficePanel::Initialise() {
    if (!rows.empty() || !boxesContainer) return;
    Engine::BuildScope scope(Engine::Current());
    const int count = static_cast<int>(UpgradesController::ActiveUpgrades().size());
    for (int i = 0; i < count; ++i) rows.push_back(BuildRow(i));
    if (customUpgrade) {
        // The hiring script gets the same buttons in row order; the list is emptied first so that
        // none is left from before.
        customUpgrade->_upgradeBtns.clear();
        for (const Row& row : rows) customUpgrade->_upgradeBtns.push_back(row.button);
    }
}

// Brings both halves up to date, whichever one is showing. A row whose script has no upgrade yet
// is skipped, and the hiring box waits until its script knows its zone.
void OfficePanel::RedrawBoxes() {
    for (const Row& row : rows) {
        if (!row.button || !row.button->upgrade) continue;
        row.button->Redraw();
        if (row.title) row.title->text = row.button->upgrade->Title();
        // Levels count from zero in the code and from one on screen, so level 0 reads "LVL 1".
        if (row.level) row.level->text = "LVL " + std::to_string(row.button->CurrentLevel() + 1);
    }
    if (customUpgrade && customUpgrade->zone) customUpgrade->Redraw(customUpgrade->HiredCount());
}

// A window that is shrinking away counts as closed already, although its object stays active until
// the animation ends.
bool OfficePanel::IsOpened() const {
    return gameObject().activeSelf() && !closing;
}

// Shows one half, hides the other and tints the tabs to match. The active state of the halves is
// the only record of the choice; ShownHalf reads it back.
void OfficePanel::ShowHalf(UpgradeBox::Staff_Properties half) {
    const bool hire = half == UpgradeBox::Staff_Properties::Hire;
    if (staffUpgrade) staffUpgrade->SetActive(hire);
    if (managerUpgrade) managerUpgrade->SetActive(!hire);
    const Color selected = Color::FromHex(TAB_SELECTED_COLOR);
    const Color disabled = Color::FromHex(TAB_DISABLED_COLOR);
    if (hireTabImage) hireTabImage->color = hire ? selected : disabled;
    if (upgradesTabImage) upgradesTabImage->color = hire ? disabled : selected;
    // A half shown again shows what the wallet and the levels are now.
    RedrawBoxes();
}

// Looks at the half's own active flag, so the answer holds while the whole window is hidden.
// Without a staff half it is Upgrade.
UpgradeBox::Staff_Properties OfficePanel::ShownHalf() const {
    return staffUpgrade && staffUpgrade->activeSelf() ? UpgradeBox::Staff_Properties::Hire
                                                      : UpgradeBox::Staff_Properties::Upgrade;
}

void OfficePanel::SetTabsShown(bool shown) {
    if (tabs) tabs->SetActive(shown);
    if (managerHeading) managerHeading->SetActive(!shown);
    if (staffHeading) staffHeading->SetActive(!shown);
}

// Has to run before new tweens start, or an old one would go on pulling at the same scale and
// alpha.
void OfficePanel::KillAnimation() {
    Velmora::Tween::KillActive(fadeCase);
    Velmora::Tween::KillActive(scaleCase);
    fadeCase.reset();
    scaleCase.reset();
}

// Opens the window, or closes it when `backwards` is true.
void OfficePanel::PlayOpenAnimation(bool backwards) {
    if (backwards) {
        if (!gameObject().activeSelf() || !modal.IsShown()) {
            // Still waiting for its turn, or gone already.
            modal.Close();
            return;
        }
        KillAnimation();
        // From here IsOpened says no, while the modal stays shown, so the next panel in line waits
        // for the animation.
        closing = true;
        scaleCase = Velmora::DOScale(transform(), CLOSED_SCALE, ANIMATION_TIME);
        scaleCase->SetEasing(Velmora::Ease::Type::CubicIn);
        if (canvasGroup) fadeCase = Velmora::DOFade(*canvasGroup, 0.0f, ANIMATION_TIME);
        // The end hangs on the scale tween because the fade exists only with a canvas group. The
        // object is hidden before the modal is closed, as Close may show the next panel at once.
        scaleCase->OnComplete([this] {
            closing = false;
            gameObject().SetActive(false);
            modal.Close();
        });
        return;
    }
    // Up already (perhaps on its way out): it comes back at once.
    if (modal.IsShown())
        PopIn();
    else
        modal.Open();
}

// Plays the opening from wherever the window is. A hidden one is first set to the closed scale and
// zero alpha, before it is activated, so it does not appear at its old size. One caught while
// closing, say at scale 0.9, grows back to 1 from there without a jump.
void OfficePanel::PopIn() {
    KillAnimation();
    Transform& node = transform();
    // Clears the mark of a closing that was cut short; otherwise IsOpened would go on saying no.
    closing = false;
    if (!gameObject().activeSelf()) {
        node.SetLocalScale(Vector3(CLOSED_SCALE));
        if (canvasGroup) canvasGroup->alpha = 0.0f;
        gameObject().SetActive(true);
    }
    scaleCase = Velmora::DOScale(node, 1.0f, ANIMATION_TIME);
    scaleCase->SetEasing(Velmora::Ease::Type::BackOut);
    if (canvasGroup) fadeCase = Velmora::DOFade(*canvasGroup, 1.0f, ANIMATION_TIME);
}

// Buying changes the wallet and the levels, and either can change what several boxes show, so both
// events redraw them all. The events' own values are not used.
void OfficePanel::OnEnable() {
    currencyListener = CurrenciesController::OnCurrencyAmountChanged.Subscribe(
        [this](Currency::Type, int, int) { RedrawBoxes(); });
    upgradeListener = Velmora::Upgrades::UpgradesEventsHandler::OnUpgraded.Subscribe(
        [this](Velmora::Upgrades::UpgradeType, Velmora::Upgrades::BaseUpgrade*) { RedrawBoxes(); });
}

// Drops the redraw subscriptions, so a hidden window does no work on currency changes. The closing
// mark is cleared too, in case the window is hidden before its animation has ended.
void OfficePanel::OnDisable() {
    currencyListener.Reset();
    upgradeListener.Reset();
    closing = false;
}

// The tweens are stopped because the closing one calls back into this panel when it completes. The
// worker count subscription ends here, since OnDisable leaves it running.
void OfficePanel::OnDestroy() {
    KillAnimation();
    workerCountListener.Reset();
}
