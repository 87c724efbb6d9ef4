/*
 * Runs one box of the office panel. Initialize binds it to an upgrade and a zone and wires the
 * buttons according to the box's mode. In upgrade mode a click checks the level and the payment,
 * raises the level through Apply and redraws; in hire mode it ends in OnNursePurchased, which
 * unlocks a worker in the zone. Both modes take money, or a skip-it with a rewarded video as the
 * fallback. The upgrade and zone pointers are only borrowed and may be null.
 */
#include "economy/upgrade_btn_script.h"

#include "ads/ads_manager.h"
#include "analytics/analytics_manager.h"
#include "core/tween/tween_object_guard.h"
#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_helper.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using Velmora::Upgrades::UpgradeType;

namespace {
constexpr float HAPTIC_INTENSITY = 0.5f;
constexpr float HAPTIC_SHARPNESS = 0.7f;
}  // namespace

std::string UpgradeBtnScript::ZoneStaffIcon(const Zone& zone, Velmora::Upgrades::UpgradeType type) {
    return StaffIconOf(zone, type);
}

void UpgradeBtnScript::Initialize(Velmora::Upgrades::BaseUpgrade* upgrade_, Zone* zone_, int /*upgradeInd*/) {
    upgrade = upgrade_;
    zone = zone_;
    // The same box can be initialised repeatedly, so old handlers must go first; otherwise one
    // click would run a purchase once for each earlier call.
    _upgradeBox.ClearListeners();
    if (_upgradeBox.type == UpgradeBox::Staff_Properties::Upgrade) {
        if (_upgradeBox._moneyBuyBtn)
            _upgradeBox._moneyBuyBtn->onClick.Add([this] { UpgradePurchaseButton(); });
        if (_upgradeBox._videoBtn) _upgradeBox._videoBtn->onClick.Add([this] { UpgradePurchaseAdButton(); });
        if (_upgradeBox.skipIts) _upgradeBox.skipIts->onClick.Add([this] { UpgradePurchaseAdButton(); });
    } else {
        if (_upgradeBox._moneyBuyBtn) _upgradeBox._moneyBuyBtn->onClick.Add([this] { PurchaseButton(); });
        if (_upgradeBox._videoBtn) _upgradeBox._videoBtn->onClick.Add([this] { PurchaseAdButton(); });
    }
    // Must be set before Redraw, because CurrentLevel uses this flag to choose between the zone's
    // level and the global one.
    isNurseUpgrade = upgrade && Velmora::Upgrades::IsWorkerUpgrade(upgrade->UpgradeType());
    if (isNurseUpgrade && zone && _upgradeBox.upgradeIcon) {
        const std::string icon = ZoneStaffIcon(*zone, upgrade->UpgradeType());
        if (!icon.empty()) _upgradeBox.upgradeIcon->sprite = icon;
    }
    Redraw();
}

WorkerUpgradeLevelSave* UpgradeBtnScript::ZoneLevels() const {
    return zone ? &zone->_NupgradeSave : nullptr;
}

int UpgradeBtnScript::CurrentLevel() const {
    if (!upgrade) return 0;
    return isNurseUpgrade ? upgrade->LevelFor(ZoneLevels()) : upgrade->UpgradeLevel();
}

void UpgradeBtnScript::Redraw() {
    if (!upgrade) return;
    const int level = CurrentLevel();
    const UpgradeBoxSprites& sprites = UpgradeBox::HudSprites();
    // The level is the index of the current stage, so something is left to buy only while level +
    // 1 is also an index. With 4 stages, levels 0 to 2 show a price and level 3 shows the max
    // state.
    if (level + 1 < upgrade->UpgradesCount()) {
        UpgradeBox::SetButtonSprite(_upgradeBox._videoBtn, sprites.videoBtnSprite);
        UpgradeBox::SetButtonSprite(_upgradeBox._moneyBuyBtn, sprites.moneyBtnSprite);
        UpgradeBox::SetShown(_upgradeBox._moneyBuyBtn, true);
        UpgradeBox::SetShown(_upgradeBox.price, true);
        UpgradeBox::SetShown(_upgradeBox.Max, false);
        // The skip-it and video buttons exclude each other: a held skip-it is offered first, and
        // the video appears only when there is none.
        const bool hasSkipIt = CurrenciesController::Get(Currency::Type::SkipIt) > 0;
        UpgradeBox::SetShown(_upgradeBox.skipIts, hasSkipIt);
        UpgradeBox::SetShown(_upgradeBox._videoBtn, !hasSkipIt);
        // A negative cost is treated as having no price: the money button is disabled and the
        // label left blank. A box without a zone asks for the price of zone id 0.
        const int cost = upgrade->GetZonePrice(zone ? zone->id : 0, level);
        if (_upgradeBox._moneyBuyBtn)
            _upgradeBox._moneyBuyBtn->interactable =
                cost >= 0 && CurrenciesController::HasAmount(Currency::Type::Money, cost);
        if (_upgradeBox.price) _upgradeBox.price->text = cost >= 0 ? CurrenciesHelper::Format(cost) : "";
    } else {
        UpgradeBox::SetButtonSprite(_upgradeBox._moneyBuyBtn, sprites.MaxUpgrade);
        UpgradeBox::SetButtonSprite(_upgradeBox._videoBtn, sprites.MaxUpgradeSkipit);
        UpgradeBox::SetShown(_upgradeBox.price, false);
        UpgradeBox::SetShown(_upgradeBox.skipIts, false);
        UpgradeBox::SetShown(_upgradeBox._videoBtn, false);
        if (_upgradeBox._moneyBuyBtn) _upgradeBox._moneyBuyBtn->interactable = false;
        UpgradeBox::SetShown(_upgradeBox._moneyBuyBtn, false);
        UpgradeBox::SetShown(_upgradeBox.Max, true);
    }
    _upgradeBox.SetFill(level);
}

void UpgradeBtnScript::LogMaxUpgraded(int levelBought) const {
    // Takes the level being bought, not the current one. With 4 stages, buying level 3 gives 3 + 1
    // == 4 and sends the event, while buying level 2 sends nothing.
    if (upgrade && levelBought + 1 == upgrade->UpgradesCount())
        AnalyticsManager::SendGameEvent("Max_Upgraded: " + upgrade->Title());
}

void UpgradeBtnScript::Apply() {
    if (!upgrade) return;
    // A worker upgrade raises the level kept in the zone, so the zone's workers must be
    // recalculated afterwards. The other kinds are passed null because their level is global.
    if (isNurseUpgrade) {
        upgrade->UpgradeStage(ZoneLevels());
        if (zone) zone->RecalculateNurses();
    } else {
        upgrade->UpgradeStage(nullptr);
    }
}

void UpgradeBtnScript::UpgradePurchaseButton() {
    if (!upgrade) return;
    // Level and price are read afresh instead of relying on what the last Redraw showed, as the
    // wallet may have changed since the button was enabled.
    const int level = CurrentLevel();
    if (level + 1 < upgrade->UpgradesCount()) {
        const int cost = upgrade->GetZonePrice(zone ? zone->id : 0, level);
        if (cost >= 0 && CurrenciesController::HasAmount(Currency::Type::Money, cost)) {
            platform::AudioController::PlaySound("buttonSound");
            CurrenciesController::Substract(Currency::Type::Money, cost, true);
            // The bought level is worked out from the value read before Apply, so the event does
            // not depend on when the stored level changes.
            LogMaxUpgraded(level + 1);
            Apply();
        }
    }
    // Also reached when nothing was bought, so a refused click still brings the price and the
    // buttons up to date.
    Redraw();
}

void UpgradeBtnScript::UpgradePurchaseAdButton() {
    if (!upgrade) return;
    const int level = CurrentLevel();
    if (level + 1 >= upgrade->UpgradesCount()) return;
    platform::AudioController::PlaySound("buttonSound");
    // A held skip-it is spent and the level raised within this call; the video path below does the
    // same work later, in its callback.
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1, true);
        LogMaxUpgraded(level + 1);
        Apply();
        Redraw();
        return;
    }
    // The video reports back frames later; by then the office may have closed and this box gone.
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self, level](bool hasReward) {
            // The guard has to be tested before any member is used, since `this` may no longer be
            // valid when the callback runs. Without a reward nothing changes.
            if (!hasReward || !self.Exists()) return;
            LogMaxUpgraded(level + 1);
            Apply();
            Redraw();
        },
        true);
}

void UpgradeBtnScript::PurchaseButton() {
    // Hire mode charges the box's own price field, so it needs no bound upgrade. With too little
    // money the click has no effect.
    if (!CurrenciesController::HasAmount(Currency::Type::Money, price)) return;
    OnNursePurchased();
    CurrenciesController::Substract(Currency::Type::Money, price, true);
    platform::AudioController::PlaySound("buttonSound");
}

void UpgradeBtnScript::PurchaseAdButton() {
    platform::AudioController::PlaySound("buttonSound");
    if (CurrenciesController::HasAmount(Currency::Type::SkipIt, 1)) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1, true);
        OnNursePurchased();
        return;
    }
    // The guard is captured by the callback for the same reason as in the upgrade path: the box
    // may be destroyed while the video plays.
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self](bool hasReward) {
            if (hasReward && self.Exists()) OnNursePurchased();
        },
        true);
}

// Common end of the money, skip-it and video hires. Payment is the callers' task, so nothing is
// charged here.
void UpgradeBtnScript::OnNursePurchased() {
    if (zone) zone->UnlockNurse();
    platform::Haptics::Pulse(HAPTIC_INTENSITY, HAPTIC_SHARPNESS);
    platform::AudioController::PlaySound("moneySpendSound");
}
