/*
 * Runs one skin's card, from showing its price to paying for it and putting it on. Initialise
 * copies the live record and the database entry into the card; payments change the copied record,
 * hand it back through Store, and end in Select once the skin is owned. Select is the single place
 * where check mark, lock, player, level record and stage are brought into line. Build creates the
 * objects and binds the buttons, and LateUpdate keeps the video-count button in step with the
 * skip-it balance.
 */
#include "player/character_panel.h"

#include "ads/ads_manager.h"
#include "core/save/save_controller.h"
#include "core/tween/tween_object_guard.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_helper.h"
#include "level/level_controller.h"
#include "level/level_save.h"
#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/character_selection_behaviour.h"
#include "player/character_selection_controller.h"
#include "player/player_behavior.h"

namespace {
// The same test decides which button SetPrice shows and how RewardedBuy charges, so the two follow
// one rule.
bool HasSkipIt() {
    return CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
}
}  // namespace

void CharacterPanel::Initialise(const Character& liveRecord, const Character& databaseEntry,
                                CharacterSelectionController* controller) {
    // Both are copies: progress made on this card reaches the controller's records only through
    // Store.
    character = liveRecord;
    characterDatabase = databaseEntry;
    charSelectionController = controller;
    index = liveRecord.index;
    if (charName) charName->text = characterDatabase.name;
    if (platform::Transform* portrait = transform().Find("Portrait"))
        if (auto* image = portrait->gameObject().GetComponent<platform::Image>())
            image->sprite = PortraitSprite(index);
    // Cleared first, so a card that is initialised again does not keep an old mark; only the
    // chosen skin gets it back below.
    if (checkMark) checkMark->SetActive(false);
    if (!IsOwned()) {
        if (lockObject) lockObject->SetActive(true);
        SetPrice();
        return;
    }
    if (lockObject) lockObject->SetActive(false);
    const LevelSave* level = LevelController::LevelSaveData();
    // Passes false because restoring the choice already recorded in the level save is no reason to
    // save again.
    if (level && level->selectedChar == index) Select(false);
}

bool CharacterPanel::IsChecked() const {
    return checkMark && checkMark->activeSelf();
}

void CharacterPanel::SetPrice() {
    if (currencyPrice) currencyPrice->text = CurrenciesHelper::Format(characterDatabase.currencyPrice);
    // Progress comes from the player's record and the goal from the database: 2 videos watched out
    // of 5 reads "2/5".
    const std::string count =
        std::to_string(character.adsWatched) + "/" + std::to_string(characterDatabase.rewardedAdPrice);
    // Remembered so that LateUpdate can tell when the balance calls for the other button. Both
    // texts get the count, whichever button is showing.
    shownSkipItVariant = HasSkipIt();
    if (skipItPrice) skipItPrice->text = count;
    if (rewardedAdPrice) rewardedAdPrice->text = count;
    if (skipItObject) skipItObject->SetActive(shownSkipItVariant);
    if (rewardedAdObject) rewardedAdObject->SetActive(!shownSkipItVariant);
}

void CharacterPanel::Uncheck() {
    if (checkMark) checkMark->SetActive(false);
}

void CharacterPanel::Select() {
    Select(true);
}

// An owned skin is put on; a locked one only refreshes its price and leaves the current choice
// untouched. Either way the stage shows the skin, so a player can look at it before paying.
void CharacterPanel::Select(bool requestSave) {
    if (charName) charName->text = characterDatabase.name;
    if (platform::Transform* portrait = transform().Find("Portrait"))
        if (auto* image = portrait->gameObject().GetComponent<platform::Image>())
            image->sprite = PortraitSprite(index);
    if (IsOwned()) {
        // Comes before this card's own mark is set, so that clearing the cards cannot remove the
        // new mark.
        if (charSelectionController) charSelectionController->UncheckAll();
        if (checkMark) checkMark->SetActive(true);
        if (lockObject) lockObject->SetActive(false);
        // Skips the change when the player already wears this skin, as when the panel is merely
        // initialised.
        if (PlayerBehavior* player = PlayerBehavior::GetBehavior();
            player && player->CurrentCharIndex() != index)
            player->SetCharacter(index);
        // Kept in the level record also before the player exists (and whatever the flush finds).
        if (LevelSave* level = LevelController::LevelSaveData()) level->selectedChar = index;
        if (requestSave) Velmora::SaveController::MarkAsSaveIsRequired();
    } else {
        if (checkMark) checkMark->SetActive(false);
        if (lockObject) lockObject->SetActive(true);
        SetPrice();
    }
    if (CharacterSelectionBehaviour* stage = CharacterSelectionController::Stage())
        stage->ShowCharacter(index);
}

void CharacterPanel::Store() {
    CharacterSelectionController::StoreCharacter(character);
}

void CharacterPanel::Unlock() {
    // Must be set before the two calls below: Store passes on the record as it stands, and Select
    // takes the locked branch while IsOwned() is false.
    character.isUnlocked = true;
    Store();
    Select();
}

void CharacterPanel::CurrencyBuy() {
    platform::AudioController::PlaySound("buttonSound");
    // Stops a further press from charging for a skin that is already owned.
    if (IsOwned()) return;
    const int price = characterDatabase.currencyPrice;
    // The balance is checked before anything is taken, so a press without enough money changes
    // nothing.
    if (!CurrenciesController::HasAmount(Currency::Type::Money, price)) return;
    CurrenciesController::Substract(Currency::Type::Money, price);
    Unlock();
}

void CharacterPanel::CountWatchedVideo() {
    // The skin may have been bought while a video was running; the late reward is then dropped. A
    // video price of 0 also ends here, since 0 watched already meets it.
    if (IsOwned()) return;
    ++character.adsWatched;
    // With a price of 3, the second video stores the record and shows "2/3", while the third
    // unlocks the skin. Unlock stores the record itself, hence the early return.
    if (character.adsWatched >= characterDatabase.rewardedAdPrice) {
        Unlock();
        return;
    }
    Store();
    SetPrice();
}

void CharacterPanel::RewardedBuy() {
    platform::AudioController::PlaySound("buttonSound");
    if (IsOwned()) return;
    // Tested at the moment of the press, not taken from the variant shown. One skip-it counts as
    // exactly one video.
    if (HasSkipIt()) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        CountWatchedVideo();
        return;
    }
    // The card can be destroyed before the video reports back, so the callback carries this guard
    // and asks it before touching the card. Without a reward the count stays as it is.
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self](bool hasReward) {
            if (hasReward && self.Exists()) CountWatchedVideo();
        },
        true);
}

void CharacterPanel::LateUpdate() {
    // Rewrites the texts only when the balance crosses between none and at least one, not on every
    // change or frame.
    if (!IsOwned() && HasSkipIt() != shownSkipItVariant) SetPrice();
}

// ---- the card --------------------------------------------------------------------------------------

CharacterPanel& CharacterPanel::Build(platform::Transform& parent, int index) {
    using platform::Color;
    using platform::UIFactory;
    platform::Button& card =
        UIFactory::CreateButton("CharacterPanel " + std::to_string(index), parent, "card_white", "");
    auto* rect = card.GetComponent<platform::RectTransform>();
    rect->sizeDelta = {300.0f, 540.0f};
    auto& panel = card.gameObject().AddComponent<CharacterPanel>();
    // Gives the card its number until Initialise takes the index from the live record.
    panel.index = index;
    card.onClick.Add([&panel] { panel.Select(); });

    platform::Image& portrait = UIFactory::CreateImage("Portrait", card.transform(), "avatar_character");
    portrait.rectTransform()->anchoredPosition = {0.0f, 95.0f};
    portrait.rectTransform()->sizeDelta = {170.0f, 170.0f};
    // Lets a press on the picture pass through to the card's button; the check mark and padlock do
    // the same.
    portrait.raycastTarget = false;
    platform::Text& name = UIFactory::CreateText("Name", card.transform(), "", 44);
    name.rectTransform()->anchoredPosition = {0.0f, 220.0f};
    name.rectTransform()->sizeDelta = {280.0f, 70.0f};
    name.fontStyle = platform::Text::FontStyle::Bold;
    name.color = Color::FromHex(0x5A3A1A);
    panel.charName = &name;
    platform::Image& check = UIFactory::CreateImage("CheckMark", card.transform(), "check_green");
    check.rectTransform()->anchoredPosition = {0.0f, -60.0f};
    check.rectTransform()->sizeDelta = {110.0f, 110.0f};
    check.raycastTarget = false;
    panel.checkMark = &check.gameObject();
    check.gameObject().SetActive(false);

    // Parent of the padlock and all pay buttons, so switching this one object hides or shows
    // everything about paying.
    platform::RectTransform& lock = UIFactory::CreateStretched("Lock", card.transform());
    panel.lockObject = &lock.gameObject();
    platform::Image& padlock = UIFactory::CreateImage("Padlock", lock.transform(), "lock");
    padlock.rectTransform()->anchoredPosition = {0.0f, 120.0f};
    padlock.rectTransform()->sizeDelta = {90.0f, 90.0f};
    padlock.raycastTarget = false;
    // Each way to pay: its sign on the left, the amount on the right (never one over the other).
    auto payButton = [&](const char* objectName, const char* sprite, const char* icon, const char* label,
                         float y) -> platform::Text& {
        // Returns the amount's text rather than the button, which is why the callers below reach
        // the button through the text's parent.
        platform::Button& button =
            UIFactory::CreateIconButton(objectName, lock.transform(), sprite, icon, "");
        button.GetComponent<platform::RectTransform>()->anchoredPosition = {0.0f, y};
        button.GetComponent<platform::RectTransform>()->sizeDelta = {260.0f, 100.0f};
        platform::Transform* text = button.transform().Find("Text");
        text->gameObject().SetName(label);
        return *text->gameObject().GetComponent<platform::Text>();
    };
    platform::Text& price = payButton("MoneyButton", "button_green", "icon_cash", "Price", -50.0f);
    price.transform().parent()->gameObject().GetComponent<platform::Button>()->onClick.Add(
        [&panel] { panel.CurrencyBuy(); });
    panel.currencyPrice = &price;
    // Both buttons share one spot and one action. SetPrice shows only one of them at a time, and
    // RewardedBuy works out the payment itself.
    for (const char* name : {"SkipItButton", "VideoButton"}) {
        const bool skipIt = std::string(name) == "SkipItButton";
        platform::Text& count = payButton(name, skipIt ? "button_blue" : "button_orange",
                                          skipIt ? "icon_skipit" : "icon_video_white", "Count", -170.0f);
        count.transform().parent()->gameObject().GetComponent<platform::Button>()->onClick.Add(
            [&panel] { panel.RewardedBuy(); });
        (skipIt ? panel.skipItPrice : panel.rewardedAdPrice) = &count;
    }
    // Has to follow the loop, which fills in the two texts whose parents are taken here.
    panel.skipItObject = &panel.skipItPrice->transform().parent()->gameObject();
    panel.rewardedAdObject = &panel.rewardedAdPrice->transform().parent()->gameObject();
    return panel;
}
