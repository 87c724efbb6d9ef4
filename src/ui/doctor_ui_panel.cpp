/*
 * Draws one hire slot and turns its clicks into hires. Build creates the row and wires its
 * buttons, Initialise binds it to a window and an offer, and Redraw derives its state from the
 * slot number and the hires so far. The purchase handlers rely on the `next` flag set by Redraw
 * and report a hire through OnNursePurchased; they do not change the slot's state themselves.
 */
#include "ui/doctor_ui_panel.h"

#include "ads/ads_manager.h"
#include "core/tween/tween_object_guard.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_helper.h"
#include "level/zone_settings.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hr_window_parts.h"
#include "ui/ui_secretary_window.h"

void DoctorUIPanel::Initialise(UISecretaryWindow& window, int slot, const NurseSettings& settings,
                               int openedNurses) {
    // Window and settings are kept by address, so both must live as long as the panel uses them;
    // the price is copied.
    uiSecretaryWindow = &window;
    id = slot;
    nurseSettings = &settings;
    price = settings.price;
    if (nameText) nameText->text = "Worker " + std::to_string(slot + 1);
    if (priceText) priceText->text = CurrenciesHelper::Format(price);
    Redraw(openedNurses);
}

float DoctorUIPanel::GetPanelAlpha(int openedNurses) const {
    return id > openedNurses ? DIMMED_ALPHA : 1.0f;
}

void DoctorUIPanel::Redraw(int openedNurses) {
    // Slots count from 0: with 2 hires, slots 0 and 1 are hired, slot 2 is next and slot 3 is
    // dimmed.
    const bool hired = id < openedNurses;
    next = id == openedNurses;
    const bool skipIt = CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
    if (hiredObject) hiredObject->SetActive(hired);
    if (skipItButtonObject) skipItButtonObject->SetActive(next && skipIt);
    if (adsButtonObject) adsButtonObject->SetActive(next && !skipIt);
    if (buttonImage) {
        buttonImage->gameObject().SetActive(next);
        // This is a snapshot of the wallet: a changed balance shows on the button only after
        // another Redraw.
        const bool affordable = CurrenciesController::HasAmount(Currency::Type::Money, price);
        buttonImage->sprite = affordable ? buttonActiveSprite : buttonDisableSprite;
        if (auto* button = buttonImage->GetComponent<platform::Button>()) button->interactable = affordable;
        if (priceCanvasGroup) priceCanvasGroup->alpha = affordable ? 1.0f : DIMMED_ALPHA;
    }
    if (canvasGroup) canvasGroup->alpha = GetPanelAlpha(openedNurses);
}

void DoctorUIPanel::PurchaseButton() {
    // The wallet is checked again because the button may have been drawn for an older balance.
    if (!next || !uiSecretaryWindow || !CurrenciesController::HasAmount(Currency::Type::Money, price)) return;
    CurrenciesController::Substract(Currency::Type::Money, price, true);
    uiSecretaryWindow->OnNursePurchased();
    platform::AudioController::PlaySound("buttonSound");
}

void DoctorUIPanel::PurchaseAdButton() {
    if (!next || !uiSecretaryWindow) return;
    platform::AudioController::PlaySound("buttonSound");
    // The skip-it and the video button both lead here; the wallet at the moment of the click
    // decides, not which button was pressed.
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1, true);
        uiSecretaryWindow->OnNursePurchased();
        return;
    }
    // The video answers frames later; the window may be gone and this slot hired by then.
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self](bool hasReward) {
            // Exists has to be tested before `next`, which reads a member of this panel. If the
            // slot was hired and redrawn while the video ran, `next` is false and the reward hires
            // nobody.
            if (hasReward && self.Exists() && next && uiSecretaryWindow)
                uiSecretaryWindow->OnNursePurchased();
        },
        true);
}

DoctorUIPanel& DoctorUIPanel::Build(platform::Transform& parent) {
    using namespace hr_window_parts;
    platform::Image& row = Row("Worker", parent);
    auto& panel = row.gameObject().AddComponent<DoctorUIPanel>();
    panel.canvasGroup = &row.gameObject().AddComponent<platform::CanvasGroup>();
    panel.iconImage = &Icon(row.transform(), "icon_staff");
    panel.nameText = &Label("Name", row.transform(), 46, {-140.0f, 0.0f}, {300.0f, 70.0f}, 0x4A3423);
    platform::Button& skipIt = PayButton("SkipItButton", row.transform(), "btn_skipit");
    skipIt.onClick.Add([&panel] { panel.PurchaseAdButton(); });
    panel.skipItButtonObject = &skipIt.gameObject();
    platform::Button& video = PayButton("VideoButton", row.transform(), "btn_video");
    video.onClick.Add([&panel] { panel.PurchaseAdButton(); });
    panel.adsButtonObject = &video.gameObject();
    platform::Button& buy = BuyButton(row.transform(), panel.priceText);
    // Clicks have no effect until Initialise has run, because `next` starts out false.
    buy.onClick.Add([&panel] { panel.PurchaseButton(); });
    // Redraw reaches the Button through this image, so both must sit on the same object.
    panel.buttonImage = buy.GetComponent<platform::Image>();
    panel.priceCanvasGroup = &buy.gameObject().AddComponent<platform::CanvasGroup>();
    platform::Image& hired = Badge("Hired", row.transform(), "Hired");
    panel.hiredObject = &hired.gameObject();
    hired.gameObject().SetActive(false);
    return panel;
}
