/*
 * Runs a column of three shortcut buttons that gather money or trash for the player at the price
 * of a skip-it or a rewarded video. Money, zone and trash events drive the two update methods,
 * which recount from the level and show or hide the buttons against their thresholds. A click on
 * the first or third button goes through one payment helper, which runs the matching collecting
 * function once paid; the second hands its click to a component of its own. The buttons are found
 * as the parents of their labels and icons, so that nesting must be kept.
 */
#include "ui/collect_all_offers.h"

#include <vector>

#include "ads/ads_manager.h"
#include "ads/collect_all_zone_money_rewarded_ad.h"
#include "core/tween/tween.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_helper.h"
#include "economy/money_stack_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "level/zone_links.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/player_behavior.h"
#include "tables/table_behaviour.h"
#include "tables/table_links.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_game.h"

using platform::GameObject;

namespace {

// The same test picks the icon in LateUpdate and the way of paying on a click, so the two agree on
// what a click costs.
bool HasSkipIt() {
    return CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
}

// Accepts null, and leaves a node alone that is already in the wanted state, so repeated refreshes
// cause no needless activation changes.
void SetShown(platform::Transform* node, bool shown) {
    if (node && node->gameObject().activeSelf() != shown) node->gameObject().SetActive(shown);
}

// Works because OfferButton creates icon and value directly under the button; a layout node put in
// between would be shown and hidden in the button's place.
platform::Transform* ButtonOf(const platform::Component* part) {
    return part ? part->transform().parent() : nullptr;
}

/// Runs `grant` for one skip-it at once, else after a rewarded video (the frame after its answer).
void PayWithSkipItOrVideo(void (*grant)()) {
    platform::AudioController::PlaySound("buttonSound");
    if (HasSkipIt()) {
        CurrenciesController::Substract(Currency::Type::SkipIt, 1);
        grant();
        return;
    }
    // The callback holds only a plain function pointer and no component, so it does not depend on
    // the buttons still existing when the video ends. Without a reward nothing is granted.
    Velmora::AdsManager::ShowRewardBasedVideo(
        [grant](bool hasReward) {
            if (hasReward) Velmora::Tween::NextFrame([grant] { grant(); });
        },
        true);
}

}  // namespace

// ---- what the buttons offer ------------------------------------------------------------------------

Zone* CollectAllOffers::CurrentZone() {
    const Level* level = LevelController::CurrentLevel();
    const int id = PlayerBehavior::currentZoneID;
    // The player's zone id is an index into the level's zones: with three zones 0 to 2 are valid,
    // while -1 and 3 give none.
    if (!level || id < 0 || id >= static_cast<int>(level->Zones().size())) return nullptr;
    return level->Zones()[static_cast<std::size_t>(id)];
}

int CollectAllOffers::CollectableMoney() {
    const Level* level = LevelController::CurrentLevel();
    if (!level) return 0;
    int sum = 0;
    for (const Zone* zone : level->Zones())
        if (zone) sum += zone->CollectedMoney();
    return sum;
}

int CollectAllOffers::CurrentZoneCollectableMoney() {
    const Zone* zone = CurrentZone();
    return zone ? zone->CollectedMoney() : 0;
}

// Works on whole piles: with piles of 50, 0 and 30 it picks two and returns 2. A zone that is not
// part of the current level matches nothing and gives 0.
int CollectAllOffers::CollectPiles(const Zone* onlyZone) {
    const Level* level = LevelController::CurrentLevel();
    if (!level) return 0;
    int piles = 0;
    for (const Zone* zone : level->Zones()) {
        if (!zone || (onlyZone && zone != onlyZone)) continue;
        for (MoneyStackBehaviour* pile : zone->GetAllMoneyStacks()) {
            if (!pile || pile->CollectedMoney() <= 0) continue;
            pile->PickMoney();
            ++piles;
        }
    }
    return piles;
}

void CollectAllOffers::PickTrashOfTables() {
    PlayerBehavior* player = PlayerBehavior::GetBehavior();
    const Zone* zone = CurrentZone();
    if (!player || !zone) return;
    // The list is taken once, at the start. A table that gets its trash later is not added, and
    // one cleaned meanwhile is passed over by the check in the chain.
    const std::vector<TableBehaviour*> tables = zone->GetAllTrashTables();
    platform::Log::Info("Trash Tables : " + std::to_string(tables.size()));
    // One table after another: the player carries one pile of trash, table by table.
    struct Chain {
        // Takes the list by value and shortens its own copy. With three tables of which the second
        // has become clean, the first is picked, its callback receives the other two, the second
        // is dropped at once and the third is picked. The player is looked up again at each step,
        // and the chain ends when there is none.
        static void PickFrom(std::vector<TableBehaviour*> left) {
            PlayerBehavior* player = PlayerBehavior::GetBehavior();
            if (left.empty() || !player) return;
            TableBehaviour* table = left.front();
            left.erase(left.begin());
            if (!table || !table->HasTrash()) {
                PickFrom(std::move(left));
                return;
            }
            // The remaining tables are copied into the callback, because the local list is gone
            // once this call returns.
            player->PickTrash(*table, [left] { PickFrom(left); });
        }
    };
    Chain::PickFrom(tables);
}

// ---- the buttons -----------------------------------------------------------------------------------

void CollectAllOffers::UpdateCollectedZoneMoney() {
    const int sum = CollectableMoney();
    if (collectedZoneMoneyText) {
        collectedZoneMoneyText->text = CurrenciesHelper::Format(sum);
        SetShown(ButtonOf(collectedZoneMoneyText), sum >= MIN_COLLECTABLE);
    }
    const int here = CurrentZoneCollectableMoney();
    if (currentZoneMoneyText) {
        currentZoneMoneyText->text = CurrenciesHelper::Format(here);
        // The upper bound hides this button when it would collect the same money as the first.
        // With 600 in the level, 250 here shows both buttons; 249 or the full 600 here shows only
        // the first.
        SetShown(ButtonOf(currentZoneMoneyText), here >= MIN_COLLECTABLE && here < sum);
    }
    // The level is tested before the wallet is read, since neither exists yet while the scene is
    // being built. The notice goes out on each refresh with enough money, not just the first, so a
    // listener has to cope with repeats.
    if (LevelController::CurrentLevel() && CurrenciesController::Get(Currency::Type::Money) >= WORKER_MONEY)
        TutorialController::OnMoneyForWorkerCollected();
}

void CollectAllOffers::UpdateCollectedTrashTables() {
    const Zone* zone = CurrentZone();
    const int tables = zone ? static_cast<int>(zone->GetAllTrashTables().size()) : 0;
    // The comparison is strict: four tables keep the button hidden and five show it. Without a
    // zone the count is 0, which hides it.
    SetShown(ButtonOf(collectedZoneTrashImage), tables > MIN_TRASH_TABLES);
}

void CollectAllOffers::CollectAllZoneMoneyRewarded() {
    // Null stands for no zone filter. The lambda must capture nothing, as the helper takes a plain
    // function pointer.
    PayWithSkipItOrVideo([] { CollectPiles(nullptr); });
}

void CollectAllOffers::CollectAllZoneTrashRewarded() {
    // Trash is carried alone: with toys in hand there is nothing the button could give.
    if (const PlayerBehavior* player = PlayerBehavior::GetBehavior();
        !player || (!player->CarriedItems().empty() && !player->IsCarryingTrash()))
        return;
    // Reached only after the check above, so a refused click costs nothing and plays no sound. The
    // zone and its tables are looked up when the grant runs, which after a video means where the
    // player is by then.
    PayWithSkipItOrVideo([] { PickTrashOfTables(); });
}

void CollectAllOffers::LateUpdate() {
    // The balance is read again on each late update because this class subscribes to no balance
    // event; a skip-it gained or spent elsewhere still changes the icons.
    const bool skipIt = HasSkipIt();
    if (collectedZoneMoneyImage)
        collectedZoneMoneyImage->sprite = skipIt ? zoneMoneySkipItSprite : zoneMoneyRewardedAdSprite;
    if (currentZoneMoneyImage)
        currentZoneMoneyImage->sprite = skipIt ? zoneMoneySkipItSprite : zoneMoneyRewardedAdSprite;
    if (collectedZoneTrashImage)
        collectedZoneTrashImage->sprite = skipIt ? zoneTrashSkipItSprite : zoneTrashRewardedAdSprite;
}

void CollectAllOffers::OnEnable() {
    moneyListener =
        MoneyStackBehaviour::OnCollectableMoneyChanged.Subscribe([this] { UpdateCollectedZoneMoney(); });
    // A change of zone alters both the money lying here and the tables counted, so both updates
    // run.
    zoneListener = ZoneLinks::OnPlayerZoneRefreshed.Subscribe([this] {
        UpdateCollectedZoneMoney();
        UpdateCollectedTrashTables();
    });
    trashListener = TableLinks::OnTrashTablesChanged.Subscribe([this] { UpdateCollectedTrashTables(); });
    // Built with the game scene, before the wallet and the level exist: the piles report in as they come.
    if (!LevelController::CurrentLevel()) return;
    // Subscribing alone would miss money and trash already lying there when the buttons are
    // enabled again during a level.
    UpdateCollectedZoneMoney();
    UpdateCollectedTrashTables();
}

// The three callbacks capture this component, so the subscriptions must end with its enabled time.
// OnEnable makes them anew.
void CollectAllOffers::OnDisable() {
    moneyListener.Reset();
    zoneListener.Reset();
    trashListener.Reset();
}

// ---- building --------------------------------------------------------------------------------------

namespace {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::UIFactory;
using platform::Vector2;

constexpr Vector2 BUTTON_SIZE{270.0f, 140.0f};
// Bottom-right, stacked above the drop button (which ends at 410), clear of the stick's ring in the middle.
constexpr float FIRST_BUTTON_Y = 430.0f;
// With buttons 140 high this leaves a gap of 15. Rows 0, 1 and 2 start at 430, 585 and 740, and
// the last ends at 880.
constexpr float BUTTON_STEP = 155.0f;

// Carries the parts of one new button back to Build, which attaches the click and keeps the label
// or icon the updates need.
struct Built {
    Button* button = nullptr;
    Image* icon = nullptr;
    Text* value = nullptr;
};

/// A button with the pay icon on the left and, right of it, a caption over a value: no part over another.
Built OfferButton(platform::Transform& parent, const std::string& name, const std::string& sprite,
                  const std::string& caption, int row) {
    Built built;
    Button& button = UIFactory::CreateButton(name, parent, sprite, "");
    RectTransform& rect = *button.GetComponent<RectTransform>();
    // Anchor and pivot share the bottom right corner, so the position below gives the margin from
    // the right edge and the height of the button's lower edge.
    rect.SetAnchors({1.0f, 0.0f});
    rect.pivot = {1.0f, 0.0f};
    rect.anchoredPosition = {-40.0f, FIRST_BUTTON_Y + BUTTON_STEP * static_cast<float>(row)};
    rect.sizeDelta = BUTTON_SIZE;
    Image& icon = UIFactory::CreateImage("Icon", button.transform(), "icon_video_white");
    icon.rectTransform()->SetAnchors({0.0f, 0.5f});
    icon.rectTransform()->pivot = {0.0f, 0.5f};
    // The icon spans 16 to 92 across. The text column starts at 100 and is 160 wide, so it ends at
    // 260, inside the button's 270.
    icon.rectTransform()->anchoredPosition = {16.0f, 6.0f};
    icon.rectTransform()->sizeDelta = {76.0f, 76.0f};
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    built.icon = &icon;
    Text& title = UIFactory::CreateText("Caption", button.transform(), caption, 34);
    title.rectTransform()->SetAnchors({0.0f, 0.5f});
    // The caption grows upwards from its lower edge, from 8 to 54 above the middle. The value
    // hangs from its upper edge, from 4 above to 52 below, which leaves 4 between them and stays
    // within the half height of 70.
    title.rectTransform()->pivot = {0.0f, 0.0f};
    title.rectTransform()->anchoredPosition = {100.0f, 8.0f};
    title.rectTransform()->sizeDelta = {160.0f, 46.0f};
    title.raycastTarget = false;
    Text& value = UIFactory::CreateText("Value", button.transform(), "", 46);
    value.rectTransform()->SetAnchors({0.0f, 0.5f});
    value.rectTransform()->pivot = {0.0f, 1.0f};
    value.rectTransform()->anchoredPosition = {100.0f, 4.0f};
    value.rectTransform()->sizeDelta = {160.0f, 56.0f};
    value.fontStyle = Text::FontStyle::Bold;
    value.raycastTarget = false;
    built.value = &value;
    built.button = &button;
    // Starts hidden; the update methods show it once there is enough to collect.
    button.gameObject().SetActive(false);
    return built;
}

}  // namespace

CollectAllOffers& CollectAllOffers::Build(platform::Transform& safeArea, UIGame& hud) {
    platform::Engine::BuildScope scope(platform::Engine::Current());
    RectTransform& root = UIFactory::CreateStretched("CollectAllOffers", safeArea);
    auto& offers = root.gameObject().AddComponent<CollectAllOffers>();

    // The amount label sits in a row of its own with the cash sign's text: its parent is the button.
    Built all = OfferButton(root.transform(), "CollectAllMoneyButton", "button_green", "Collect All", 0);
    all.button->onClick.Add([&offers] { offers.CollectAllZoneMoneyRewarded(); });
    offers.collectedZoneMoneyText = all.value;
    offers.collectedZoneMoneyImage = all.icon;

    Built here = OfferButton(root.transform(), "CollectZoneMoneyButton", "button_green", "Collect Here", 1);
    // This button pays through a component on its own object instead of the helper above, so a
    // change to the helper does not reach it.
    auto& zoneOffer = here.button->gameObject().AddComponent<Velmora::CollectAllZoneMoneyRewardedAd>();
    here.button->onClick.Add([&zoneOffer] { zoneOffer.CollectAllZoneMoneyRewarded(); });
    offers.currentZoneMoneyText = here.value;
    offers.currentZoneMoneyImage = here.icon;

    Built trash = OfferButton(root.transform(), "CleanAllTablesButton", "button_blue", "Clean All", 2);
    // A fixed word in place of an amount. The label is not kept in the component, so no refresh
    // overwrites it.
    trash.value->text = "Tables";
    trash.button->onClick.Add([&offers] { offers.CollectAllZoneTrashRewarded(); });
    // The icon doubles as the handle by which UpdateCollectedTrashTables finds the button to show
    // or hide.
    offers.collectedZoneTrashImage = trash.icon;

    hud.collectAllOffers = &offers;
    return offers;
}
