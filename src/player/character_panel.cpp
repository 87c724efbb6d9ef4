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
bool HasSkipIt() {
    return CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
}
}  // namespace

void CharacterPanel::Initialise(const Character& liveRecord, const Character& databaseEntry,
                                CharacterSelectionController* controller) {
    character = liveRecord;
    characterDatabase = databaseEntry;
    charSelectionController = controller;
    index = liveRecord.index;
    if (charName) charName->text = characterDatabase.name;
    if (checkMark) checkMark->SetActive(false);
    if (!IsOwned()) {
        if (lockObject) lockObject->SetActive(true);
        SetPrice();
        return;
    }
    if (lockObject) lockObject->SetActive(false);
    const LevelSave* level = LevelController::LevelSaveData();
    if (level && level->selectedChar == index) Select(false);
}

bool CharacterPanel::IsChecked() const {
    return checkMark && checkMark->activeSelf();
}

void CharacterPanel::SetPrice() {
    if (currencyPrice) currencyPrice->text = CurrenciesHelper::Format(characterDatabase.currencyPrice);
    const std::string count =
        std::to_string(character.adsWatched) + "/" + std::to_string(characterDatabase.rewardedAdPrice);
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

void CharacterPanel::Select(bool requestSave) {
    if (charName) charName->text = characterDatabase.name;
    if (IsOwned()) {
        if (charSelectionController) charSelectionController->UncheckAll();
        if (checkMark) checkMark->SetActive(true);
        if (lockObject) lockObject->SetActive(false);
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
    character.isUnlocked = true;
    Store();
    Select();
}

void CharacterPanel::CurrencyBuy() {
    platform::AudioController::PlaySound("buttonSound");
    if (IsOwned()) return;
    const int price = characterDatabase.currencyPrice;
    if (!CurrenciesController::HasAmount(Currency::Type::Money, price)) return;
    CurrenciesController::Substract(Currency::Type::Money, price);
    Unlock();
}

void CharacterPanel::CountWatchedVideo() {
    if (IsOwned()) return;
    ++character.adsWatched;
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
    if (HasSkipIt()) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        CountWatchedVideo();
        return;
    }
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo(
        [this, self](bool hasReward) {
            if (hasReward && self.Exists()) CountWatchedVideo();
        },
        true);
}

void CharacterPanel::LateUpdate() {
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
    panel.index = index;
    card.onClick.Add([&panel] { panel.Select(); });

    platform::Image& portrait = UIFactory::CreateImage("Portrait", card.transform(), "avatar_character");
    portrait.rectTransform()->anchoredPosition = {0.0f, 120.0f};
    portrait.rectTransform()->sizeDelta = {180.0f, 180.0f};
    portrait.raycastTarget = false;
    platform::Text& name = UIFactory::CreateText("Name", card.transform(), "", 44);
    name.rectTransform()->anchoredPosition = {0.0f, 220.0f};
    name.rectTransform()->sizeDelta = {280.0f, 70.0f};
    name.fontStyle = platform::Text::FontStyle::Bold;
    name.color = Color::FromHex(0x5A3A1A);
    panel.charName = &name;
    platform::Image& check = UIFactory::CreateImage("CheckMark", card.transform(), "check_green");
    check.rectTransform()->anchoredPosition = {0.0f, -40.0f};
    check.rectTransform()->sizeDelta = {110.0f, 110.0f};
    check.raycastTarget = false;
    panel.checkMark = &check.gameObject();
    check.gameObject().SetActive(false);

    platform::RectTransform& lock = UIFactory::CreateStretched("Lock", card.transform());
    panel.lockObject = &lock.gameObject();
    platform::Image& padlock = UIFactory::CreateImage("Padlock", lock.transform(), "lock");
    padlock.rectTransform()->anchoredPosition = {0.0f, 120.0f};
    padlock.rectTransform()->sizeDelta = {90.0f, 90.0f};
    padlock.raycastTarget = false;
    platform::Button& buy = UIFactory::CreateButton("MoneyButton", lock.transform(), "button_green_cash", "");
    buy.GetComponent<platform::RectTransform>()->anchoredPosition = {0.0f, -50.0f};
    buy.GetComponent<platform::RectTransform>()->sizeDelta = {260.0f, 100.0f};
    buy.onClick.Add([&panel] { panel.CurrencyBuy(); });
    platform::Text& price = UIFactory::CreateText("Price", buy.transform(), "", 44);
    price.rectTransform()->Stretch();
    panel.currencyPrice = &price;
    auto videoButton = [&](const char* objectName, const char* sprite) -> platform::Text& {
        platform::Button& button = UIFactory::CreateButton(objectName, lock.transform(), sprite, "");
        button.GetComponent<platform::RectTransform>()->anchoredPosition = {0.0f, -170.0f};
        button.GetComponent<platform::RectTransform>()->sizeDelta = {260.0f, 100.0f};
        button.onClick.Add([&panel] { panel.RewardedBuy(); });
        platform::Text& count = UIFactory::CreateText("Count", button.transform(), "", 44);
        count.rectTransform()->Stretch();
        return count;
    };
    panel.skipItPrice = &videoButton("SkipItButton", "button_blue_skipit");
    panel.skipItObject = &panel.skipItPrice->transform().parent()->gameObject();
    panel.rewardedAdPrice = &videoButton("VideoButton", "button_orange_video");
    panel.rewardedAdObject = &panel.rewardedAdPrice->transform().parent()->gameObject();
    return panel;
}
