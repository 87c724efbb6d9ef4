/*
 * Runs the hiring box of one zone. Initialize binds the zone and the buttons, and each click ends
 * in OnNursePurchased, followed by RefreshPrice and Redraw. That order matters: the unlock comes
 * first so that the price and the box are worked out from the new hired count. The zone holds the
 * count and the offers; this component keeps only the current price.
 */
#include "economy/custom_upgrade.h"

#include <string>

#include "ads/ads_manager.h"
#include "core/tween/tween_object_guard.h"
#include "economy/currencies_controller.h"
#include "economy/upgrade_btn_script.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
constexpr float HAPTIC_INTENSITY = 0.5f;
constexpr float HAPTIC_SHARPNESS = 0.7f;
}  // namespace

int CustomUpgrade::HiredCount() const {
    return zone ? zone->nurseZoneSettings.openedNurses : 0;
}

int CustomUpgrade::OffersCount() const {
    return zone ? static_cast<int>(zone->nurseZoneSettings.nurseSettings.size()) : 0;
}

// The hired count doubles as the index of the next offer: with 2 of 3 hired, it reads entry 2, the
// third. Once all 3 are hired the price keeps its last value.
void CustomUpgrade::RefreshPrice() {
    const int hired = HiredCount();
    if (hired >= 0 && hired < OffersCount())
        price = zone->nurseZoneSettings.nurseSettings[static_cast<std::size_t>(hired)].price;
}

void CustomUpgrade::Initialize(int id_, const NurseSettings* nurseSettings_, Zone* zone_) {
    id = id_;
    nurseSettings = nurseSettings_;
    zone = zone_;
    RefreshPrice();
    // Cleared before the handlers are added, so that binding the box again does not make one click
    // buy twice.
    _hiringBox.ClearListeners();
    if (_hiringBox._moneyBuyBtn) _hiringBox._moneyBuyBtn->onClick.Add([this] { PurchaseButton(); });
    if (_hiringBox._videoBtn) _hiringBox._videoBtn->onClick.Add([this] { PurchaseAdButton(); });
    if (_hiringBox.skipIts) _hiringBox.skipIts->onClick.Add([this] { PurchaseAdButton(); });
    if (zone && _hiringBox.upgradeIcon) {
        const std::string icon = UpgradeBtnScript::ZoneStaffIcon(*zone, Velmora::Upgrades::UpgradeType::None);
        if (!icon.empty()) _hiringBox.upgradeIcon->sprite = icon;
    }
    Redraw(HiredCount());
}

void CustomUpgrade::Redraw(int openedIndex) {
    const UpgradeBoxSprites& sprites = UpgradeBox::HudSprites();
    // With an id of 3, an opened index of 2 still offers a hire, while 3 shows the max state.
    if (openedIndex < id) {
        UpgradeBox::SetShown(_hiringBox.price, true);
        UpgradeBox::SetShown(_hiringBox._moneyBuyBtn, true);
        UpgradeBox::SetShown(_hiringBox.Max, false);
        // One skip-it is enough to replace the video button, so the two are not offered together.
        const bool hasSkipIt = CurrenciesController::Get(Currency::Type::SkipIt) > 0;
        UpgradeBox::SetShown(_hiringBox._videoBtn, !hasSkipIt);
        UpgradeBox::SetShown(_hiringBox.skipIts, hasSkipIt);
        UpgradeBox::SetButtonSprite(_hiringBox._moneyBuyBtn, sprites.moneyBtnSprite);
        if (_hiringBox._moneyBuyBtn)
            _hiringBox._moneyBuyBtn->interactable =
                CurrenciesController::HasAmount(Currency::Type::Money, price);
    } else {
        UpgradeBox::SetButtonSprite(_hiringBox._moneyBuyBtn, sprites.MaxUpgrade);
        UpgradeBox::SetShown(_hiringBox.price, false);
        UpgradeBox::SetShown(_hiringBox._videoBtn, false);
        UpgradeBox::SetShown(_hiringBox.skipIts, false);
        if (_hiringBox._moneyBuyBtn) _hiringBox._moneyBuyBtn->interactable = false;
        UpgradeBox::SetShown(_hiringBox._moneyBuyBtn, false);
        UpgradeBox::SetShown(_hiringBox.Max, true);
    }
    const int hired = HiredCount();
    // OffersCount is 0 without a zone, so this test also guards the zone access below.
    if (hired < OffersCount() && openedIndex >= 0 && openedIndex < OffersCount() && _hiringBox.price)
        _hiringBox.price->text = std::to_string(
            zone->nurseZoneSettings.nurseSettings[static_cast<std::size_t>(openedIndex)].price);
    _hiringBox.SetFill(hired);
}

void CustomUpgrade::PurchaseButton() {
    // Checked again at the click, since the button's state dates from the last redraw.
    if (!CurrenciesController::HasAmount(Currency::Type::Money, price)) return;
    // Kept before RefreshPrice overwrites the price: if this worker costs 100 and the next 250,
    // 100 is charged.
    const int paid = price;
    OnNursePurchased();
    RefreshPrice();
    Redraw(HiredCount());
    CurrenciesController::Substract(Currency::Type::Money, paid, true);
    platform::AudioController::PlaySound("buttonSound");
}

void CustomUpgrade::PurchaseAdButton() {
    platform::AudioController::PlaySound("buttonSound");
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1, true);
        OnNursePurchased();
        RefreshPrice();
        Redraw(HiredCount());
        return;
    }
    // The video's result arrives through a callback, by which time this component may be gone, so
    // the guard is captured along with the pointer.
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self](bool hasReward) {
            // Without a reward nothing is hired and the box stays as it was.
            if (!hasReward || !self.Exists()) return;
            OnNursePurchased();
            RefreshPrice();
            Redraw(HiredCount());
        },
        true);
}

void CustomUpgrade::OnNursePurchased() {
    if (zone) zone->UnlockNurse();
    platform::Haptics::Pulse(HAPTIC_INTENSITY, HAPTIC_SHARPNESS);
    platform::AudioController::PlaySound("moneySpendSound");
}
