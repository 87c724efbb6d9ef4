/*
 * Draws one upgrade row and leaves its pricing to an UpgradeBtnScript added to the same row. Build
 * creates the widgets and hands the price text, the three buttons and the "MAX" badge to that
 * script. Initialise then binds a window and an upgrade, and Redraw runs the script first, then
 * reads the level and the buy button's state back to style the row. Purchases are forwarded to the
 * same script.
 */
#include "ui/upgrade_ui_panel.h"

#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/upgrade_btn_script.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hr_window_parts.h"
#include "ui/ui_secretary_window.h"

std::string UpgradeUIPanel::LevelLabel(int level) {
    std::string label = LEVEL;
    // LEVEL must keep its "{0}": without it find returns npos and replace throws
    // std::out_of_range. A level of 0 gives "LVL 1".
    label.replace(label.find("{0}"), 3, std::to_string(level + 1));
    return label;
}

// Keeps the addresses of both arguments, so the window and the upgrade must outlive the panel's
// use of them.
void UpgradeUIPanel::Initialise(UISecretaryWindow& window, Velmora::Upgrades::BaseUpgrade& upgrade_) {
    uiSecretaryWindow = &window;
    upgrade = &upgrade_;
    if (nameText) nameText->text = upgrade->Title();
    // An upgrade with no icon name leaves the sprite the image already has.
    if (iconImage && !upgrade->Icon().empty()) iconImage->sprite = upgrade->Icon();
    Redraw();
}

void UpgradeUIPanel::Redraw() {
    if (!upgrade || !box) return;
    // The box takes the zone each time: the window opens for whichever zone the player stands in.
    box->Initialize(upgrade, uiSecretaryWindow ? uiSecretaryWindow->zone : nullptr, 0);
    if (levelText) levelText->text = LevelLabel(box->CurrentLevel());
    // Read only after box->Initialize, which settles the button's state for this level and zone. A
    // missing button counts as not affordable.
    const platform::Button* buy = buttonImage ? buttonImage->GetComponent<platform::Button>() : nullptr;
    const bool affordable = buy && buy->interactable;
    if (buttonImage && buttonImage->gameObject().activeSelf())
        buttonImage->sprite = affordable ? buttonActiveSprite : buttonDisableSprite;
    // Fades to 0.6 when the level can't be bought, even if the button's object is inactive and its
    // sprite was left alone above.
    if (priceCanvasGroup) priceCanvasGroup->alpha = affordable ? 1.0f : DIMMED_ALPHA;
}

void UpgradeUIPanel::PurchaseButton() {
    if (box) box->UpgradePurchaseButton();
}

void UpgradeUIPanel::PurchaseAdButton() {
    if (box) box->UpgradePurchaseAdButton();
}

// The returned panel is not bound yet: Redraw returns early until Initialise has supplied an
// upgrade.
UpgradeUIPanel& UpgradeUIPanel::Build(platform::Transform& parent) {
    using namespace hr_window_parts;
    platform::Image& row = Row("Upgrade", parent);
    auto& panel = row.gameObject().AddComponent<UpgradeUIPanel>();
    panel.canvasGroup = &row.gameObject().AddComponent<platform::CanvasGroup>();
    panel.iconImage = &Icon(row.transform(), "icon_upgrade");
    panel.nameText = &Label("Name", row.transform(), 42, {-140.0f, 26.0f}, {300.0f, 56.0f}, 0x4A3423);
    panel.levelText = &Label("Level", row.transform(), 32, {-140.0f, -30.0f}, {300.0f, 44.0f}, 0x8A6A4A);
    platform::Button& skipIt = PayButton("SkipItButton", row.transform(), "btn_skipit");
    panel.skipItButtonObject = &skipIt.gameObject();
    platform::Button& video = PayButton("VideoButton", row.transform(), "btn_video");
    panel.adsButtonObject = &video.gameObject();
    platform::Text* price = nullptr;
    platform::Button& buy = BuyButton(row.transform(), price);
    panel.priceText = price;
    panel.buttonImage = buy.GetComponent<platform::Image>();
    panel.priceCanvasGroup = &buy.gameObject().AddComponent<platform::CanvasGroup>();
    platform::Image& max = Badge("Max", row.transform(), "MAX");
    panel.maxObject = &max.gameObject();
    max.gameObject().SetActive(false);

    // Pricing, the buttons' states and buying are the office box's: it listens to the three buttons.
    auto& box = row.gameObject().AddComponent<UpgradeBtnScript>();
    box._upgradeBox.type = UpgradeBox::Staff_Properties::Upgrade;
    // No icon is handed over, because Initialise sets the row's icon itself.
    box._upgradeBox.upgradeIcon = nullptr;
    box._upgradeBox.price = price;
    box._upgradeBox.skipIts = &skipIt;
    box._upgradeBox._videoBtn = &video;
    box._upgradeBox._moneyBuyBtn = &buy;
    box._upgradeBox.Max = &max;
    panel.box = &box;
    return panel;
}
