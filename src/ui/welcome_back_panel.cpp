/*
 * Offers a returning player the money the staff earned while away, and pays it at most once. Start
 * passes the current level to Offer, or waits for one to load. Offer works out amount_ and opens
 * modal_, whose callback, Show, fills in and reveals the card. Collect pays, hides the card and
 * closes the modal. amount_ ties these steps together: it is above zero only while there is money
 * still to take.
 */
#include "ui/welcome_back_panel.h"

#include <algorithm>

#include "ads/double_reward.h"
#include "ads/dravix.h"
#include "ads/rewarded_video_ad_manager.h"
#include "core/save/save_controller.h"
#include "core/tween/tween_object_guard.h"
#include "economy/currencies_controller.h"
#include "economy/money_burst.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "staff/offline_earnings.h"

namespace {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::UIFactory;
using platform::Vector2;

// In the upper half, like the level-up card, clear of the stick's resting place low in the middle.
constexpr Vector2 CARD_POSITION{0.0f, 300.0f};
constexpr Vector2 CARD_SIZE{700.0f, 420.0f};
constexpr int REWARD_BURSTS = 40;

// Both buttons share a height and a size, so only x tells them apart. At -160 and 160, two
// 280-wide buttons leave a gap of 40 between them.
Button& CardButton(platform::Transform& card, const std::string& name, const std::string& sprite,
                   const std::string& label, float x) {
    Button& button = UIFactory::CreateButton(name, card, sprite, label);
    auto* rect = button.GetComponent<RectTransform>();
    rect->anchoredPosition = {x, -120.0f};
    rect->sizeDelta = {280.0f, 120.0f};
    return button;
}

}  // namespace

WelcomeBackPanel& WelcomeBackPanel::Build(platform::Transform& parent) {
    RectTransform& root = UIFactory::CreateStretched("WelcomeBack", parent);
    WelcomeBackPanel& panel = root.gameObject().AddComponent<WelcomeBackPanel>();
    Image& card = UIFactory::CreateImage("WelcomeBackPanel", root.transform(), "panel_popup_white");
    card.rectTransform()->anchoredPosition = CARD_POSITION;
    card.rectTransform()->sizeDelta = CARD_SIZE;
    Text& title = UIFactory::CreateText("Title", card.transform(), "Welcome back: +0", 58);
    title.rectTransform()->anchoredPosition = {0.0f, 110.0f};
    title.rectTransform()->sizeDelta = {640.0f, 100.0f};
    title.fontStyle = Text::FontStyle::Bold;
    title.color = Color::FromHex(0x5A3A1A);
    panel.title = &title;
    Image& cash = UIFactory::CreateImage("CashIcon", card.transform(), "icon_cash");
    cash.rectTransform()->anchoredPosition = {0.0f, 15.0f};
    cash.rectTransform()->sizeDelta = {90.0f, 90.0f};
    cash.raycastTarget = false;
    panel.collectButton = &CardButton(card.transform(), "CollectButton", "button_green", "Collect", -160.0f);
    // The captured reference is bound to the component itself, not to the local name, so the
    // handler still works after Build has returned.
    panel.collectButton->onClick.Add([&panel] {
        platform::AudioController::PlaySound("buttonSound");
        panel.Collect(1);
    });
    panel.doubleButton = &CardButton(card.transform(), "DoubleButton", "button_orange_video", "2X", 160.0f);
    panel.doubleButton->onClick.Add([&panel] { panel.CollectDouble(); });
    panel.card = &card.gameObject();
    // Only the card is hidden. The root that carries the component is left active, and Show
    // switches the card on later.
    card.gameObject().SetActive(false);
    return panel;
}

void WelcomeBackPanel::Start() {
    // The staff and their tills are known once the level is up.
    if (Level* level = LevelController::CurrentLevel()) {
        Offer(*level);
        return;
    }
    // Waits for one load only: the subscription is dropped as soon as a level arrives, so later
    // levels don't reach Offer through it.
    levelListener_ = LevelController::OnLevelLoaded.Subscribe([this](Level& level) {
        levelListener_.Reset();
        Offer(level);
    });
}

void WelcomeBackPanel::OnDestroy() {
    // The listener holds a raw pointer to this panel, so it must go if the panel is destroyed
    // before a level has loaded.
    levelListener_.Reset();
}

void WelcomeBackPanel::Offer(const Level& level) {
    if (offered_) return;
    // Set before the sum is known, so a start with nothing to offer also uses up its one chance.
    offered_ = true;
    const double away =
        OfflineEarnings::AwaySeconds(Velmora::SaveController::LoadedExitTime(), Velmora::DateTimeNow());
    amount_ = OfflineEarnings::Amount(level, away);
    // With nothing earned the modal is never opened, and Collect and CollectDouble do no more than
    // return or click.
    if (amount_ <= 0) return;
    // The minutes are cut, not rounded: 5,430 seconds away is 90.5 minutes and is logged as 90.
    platform::Log::Info("[Welcome Back]: the staff earned " + std::to_string(amount_) + " in " +
                        std::to_string(static_cast<int>(away / 60.0)) + " minutes away");
    modal_.Open();
}

void WelcomeBackPanel::Show() {
    if (title) title->text = "Welcome back: +" + std::to_string(amount_);
    if (card) card->SetActive(true);
}

void WelcomeBackPanel::Collect(int multiple) {
    // One absence pays once, whichever button or late ad result asks.
    if (amount_ <= 0) return;
    // A multiple below 1 still pays the plain amount: 120 on offer gives 120 for 0 or 1, and 240
    // for 2.
    const int paid = amount_ * std::max(multiple, 1);
    // Cleared before the modal closes and the money is added, so a second call from then on finds
    // nothing to pay.
    amount_ = 0;
    if (card) card->SetActive(false);
    modal_.Close();
    platform::AudioController::PlaySound("moneyPickUpSound");
    CurrenciesController::Add(Currency::Type::Money, paid);
    MoneyBurst::PlayStream(REWARD_BURSTS);
    // Marked after the money is added, so the save this asks for has the new balance to record.
    Velmora::SaveController::MarkAsSaveIsRequired();
}

void WelcomeBackPanel::CollectDouble() {
    platform::AudioController::PlaySound("buttonSound");
    if (amount_ <= 0) return;
    // The result may come after the panel is gone. The guard is copied into the callback and
    // checked before `this` is used.
    Velmora::TweenTarget self(*this);
    ShowDoubleReward(DOUBLE_PLACEMENT, [this, self](int multiple) {
        if (self.Exists()) Collect(multiple);
    });
}
