/*
 * Loads the game's tuning data once, checks it, and turns it into two scenes. LoadGameContent
 * fills a GameContent that becomes read-only once returned; RegisterGameScenes hands it to two
 * build functions, which run when the registry builds "Loading" or "Game". The game's build parses
 * its databases again from the kept data, makes the canvas and HUD panels, then creates the
 * controllers and links them through raw pointers on the GameController. StartGame opens the
 * loading scene by name, so the scenes must be registered before it is called.
 */
#include "content/game_scenes.h"

#include "ads/dravix.h"
#include "ads/get_coins_on_reward.h"
#include "ads/table_zone_ad_button_behaviour.h"
#include "analytics/session_counter_per_day_v.h"
#include "content/camera_rig_builder.h"
#include "content/effects_data.h"
#include "content/game_controller.h"
#include "content/init_module_factory.h"
#include "content/items_data.h"
#include "content/level/power_up_templates.h"
#include "content/level/station_templates.h"
#include "content/player_data.h"
#include "content/player_progress_data.h"
#include "core/data/data_file.h"
#include "core/particles/particles_controller.h"
#include "core/pool/pool_manager.h"
#include "core/startup/game_loading_controller.h"
#include "core/startup/initialiser.h"
#include "customers/claim_vip_behaviour.h"
#include "customers/customer_links.h"
#include "customers/vip_target_indicator.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_database.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_database.h"
#include "level/level_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/vertical_layout_group.h"
#include "player/character_selection_controller.h"
#include "shop/item_controller.h"
#include "shop/item_indicator_behaviour.h"
#include "tutorial/navigation_controller.h"
#include "tutorial/tutorial_controller.h"
#include "ui/currencies_ui_controller.h"
#include "ui/currency_ui.h"
#include "ui/floating_text_controller.h"
#include "ui/game_canvas_builder.h"
#include "ui/player_progress_controller.h"
#include "ui/power_up_offers.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"
#include "ui/ui_rate_us.h"
#include "ui/ui_secretary_window.h"

using platform::Engine;
using platform::GameObject;

namespace {

using Velmora::Upgrades::UpgradeType;

// CheckUpgrades counts just the types listed here. A new upgrade type has to be added to this list
// as well, or a file that lacks it or holds it twice passes the check.
constexpr UpgradeType UPGRADE_TYPES[] = {UpgradeType::PlayerMovementSpeed, UpgradeType::PlayerStrength,
                                         UpgradeType::ProfitUp, UpgradeType::NurseSpeed,
                                         UpgradeType::NurseStrength};

// The HUD finds a currency's panel by the type's number, so the file lists Money, then SkipIt.
void CheckCurrencies(const DataNode& root) {
    // This database is parsed for the check and dropped when the function returns; the game scene
    // parses its own from the same node.
    const auto database = CurrenciesDatabase::FromData(root);
    const DataNode list = root["currencies"];
    if (database->currencies.size() != 2) list.Fail("expected two currencies, Money then SkipIt");
    // The position in the file must equal the type's number. With SkipIt listed first, entry 0
    // carries number 1, so the check fails at entry 0 with "expected Money here".
    for (std::size_t i = 0; i < database->currencies.size(); ++i)
        if (static_cast<std::size_t>(database->currencies[i]->currencyType) != i)
            list[i]["currencyType"].Fail(std::string("expected ") + (i == 0 ? "Money" : "SkipIt") + " here");
}

// Every consumer fetches its upgrade by type, and the office panel prices level L + 1 from the zone's
// list, so each type is there once and every zone's list has one price per stage.
void CheckUpgrades(const DataNode& root) {
    const auto database = Velmora::Upgrades::UpgradesDatabase::FromData(root);
    const DataNode list = root["upgrades"];
    for (UpgradeType type : UPGRADE_TYPES) {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise. Two ProfitUp entries therefore give
        // "found 2", and a missing type gives "found 0".
        for (const auto& upgrade : database->upgrades) count += upgrade->upgradeType == type;
        if (count != 1)
            list.Fail("expected one upgrade of type " + Velmora::Upgrades::UpgradeTypeName(type) +
                      ", found " + std::to_string(count));
    }
    // One index walks both the parsed database and the raw list, so a failure can name the JSON
    // entry. This relies on the database keeping the file's order.
    for (std::size_t i = 0; i < database->upgrades.size(); ++i) {
        const auto& upgrade = *database->upgrades[i];
        const DataNode entry = list[i];
        // An empty list has to be caught here: the zone loop below would run zero times and let it
        // through.
        if (upgrade.zoneUpgradePrices.empty())
            entry["zoneUpgradePrices"].Fail("expected one price list per zone");
        for (std::size_t z = 0; z < upgrade.zoneUpgradePrices.size(); ++z) {
            const std::size_t prices = upgrade.zoneUpgradePrices[z].price.size();
            // An upgrade whose UpgradesCount() is 4 needs exactly 4 prices in each zone. This also
            // keeps the panel's lookup by level inside the list.
            if (prices != static_cast<std::size_t>(upgrade.UpgradesCount()))
                entry["zoneUpgradePrices"][z].Fail("expected " + std::to_string(upgrade.UpgradesCount()) +
                                                   " prices, one per stage, found " + std::to_string(prices));
            // Starts at 1 because entry 0 belongs to the stage the player already has: buying from
            // level 0 looks at entry 1. So {0, 50, 100} passes, while {0, 50, 0} fails at entry 2.
            for (std::size_t p = 1; p < prices; ++p)
                if (upgrade.zoneUpgradePrices[z].price[p] <= 0)
                    entry["zoneUpgradePrices"][z][p].Fail("a price must be above 0");
        }
    }
}

}  // namespace

// Files are read and checked one after another, so with several bad files the first in this order
// is the one reported. The content is a local until the return, so a failure part way leaves
// nothing half filled behind.
std::shared_ptr<const GameContent> LoadGameContent(const std::string& assetsDir) {
    auto content = std::make_shared<GameContent>();
    content->initSettings = InitModuleFactory::Load(assetsDir);
    content->privacyPolicyUrl = LoadDataFile(assetsDir, "startup.json").String("privacyPolicyUrl", "");
    const DataNode ads = LoadDataFile(assetsDir, "ads.json");
    std::string error;
    // This parser reports a problem through its return value and a string. It is turned into a
    // DataError with the file's name in front, because that is the exception the callers in
    // GameSession catch.
    if (!DravixSettings::FromJson(ads.raw(), content->monetisation, error))
        throw DataError(ads.file() + ": " + error);

    // The node itself is kept, not the database that the check makes from it, since BuildGameScene
    // needs to parse a new one at each build.
    content->currencies = LoadDataFile(assetsDir, "currencies.json");
    CheckCurrencies(*content->currencies);
    content->upgrades = LoadDataFile(assetsDir, "upgrades.json");
    CheckUpgrades(*content->upgrades);
    content->items = LoadDataFile(assetsDir, "items.json");
    // Called for its checks alone; the result is dropped. Bad item data thus shows up at start-up
    // and not when the game scene is built.
    ItemsData::FromData(*content->items);
    content->floatingTexts =
        EffectsData::FloatingTextsFromData(LoadDataFile(assetsDir, "floating_texts.json"));
    // Kept in a local node because playerEffect below reports a missing effect against its
    // "particles" list.
    const DataNode particles = LoadDataFile(assetsDir, "particles.json");
    content->particles = EffectsData::ParticlesFromData(particles);
    // Looks through the particles loaded just above, so it can run only after content->particles
    // is filled. If a name occurs twice, the first entry is taken.
    const auto playerEffect = [&](const char* name) {
        for (const auto& particle : content->particles)
            if (particle.particleName == name) return particle.particlePrefab;
        particles["particles"].Fail(std::string("the player's effect \"") + name + "\" is missing");
        // Fail reports by throwing, so this value is not used; it gives the lambda's last path a
        // result. Its type must match particlePrefab, because the lambda's return type is deduced
        // from both returns.
        return platform::Prefab();
    };
    // The values are matched by position, so their order must follow the fields of PlayerEffects.
    // The braces are evaluated from left to right, which makes the first missing effect the one
    // reported.
    content->playerEffects = {playerEffect(CharacterTemplates::MONEY_SPEND_EFFECT),
                              playerEffect(CharacterTemplates::MONEY_PICK_UP_EFFECT),
                              playerEffect(CharacterTemplates::STEP_DUST_EFFECT)};
    content->player = std::make_shared<const PlayerData>(PlayerData::Load(assetsDir));
    content->progress = PlayerProgressData::Load(assetsDir);
    return content;
}

namespace {

GameObject& OverlayCanvas(Engine& engine, const std::string& name, int sortingOrder,
                          platform::Transform* parent) {
    GameObject& object = engine.CreateGameObject(name, parent);
    object.AddComponent<platform::RectTransform>();
    object.AddComponent<platform::Canvas>().sortingOrder = sortingOrder;
    return object;
}

// Builds the objects of the loading scene and fills their fields straight after adding each
// component. The system canvas hangs under the Initialiser, while the loading screen is an object
// of its own with no parent.
void BuildLoadingScene(Engine& engine, const GameContent& content) {
    GameObject& root = engine.CreateGameObject("Initialiser");
    GameObject& systemCanvas = OverlayCanvas(engine, "SystemCanvas", 100, &root.transform());
    auto& initialiser = root.AddComponent<Velmora::Initialiser>();
    // The settings are held through a shared pointer, so a second build of this scene gets the
    // same object and not a new copy.
    initialiser.initSettings = content.initSettings;
    initialiser.systemCanvas = &systemCanvas.transform();

    GameObject& monetisation = engine.CreateGameObject("Dravix");
    monetisation.AddComponent<Dravix>().settings = content.monetisation;
    // Counts launches for the retention events; it outlives the loading scene, and a later load's copy goes.
    engine.CreateGameObject("SessionCounter").AddComponent<SessionCounterPerDayV>();

    GameObject& screen = OverlayCanvas(engine, "LoadingScreen", 90, nullptr);
    auto& loading = screen.AddComponent<Velmora::GameLoadingController>();
    loading.privacyPolicyUrl = content.privacyPolicyUrl;
    // This hook is a static member and can outlast the scene that set it. The lambda therefore
    // captures nothing and looks up Dravix::instance when it is called; with no instance it does
    // nothing.
    Velmora::GameLoadingController::initialiseMonetisation = [] {
        if (Dravix::instance) Dravix::instance->Init(platform::BannerPosition::BottomCenter, true);
    };
    GameObject& background = engine.CreateGameObject("Background", &screen.transform());
    background.AddComponent<platform::RectTransform>().Stretch();
    auto& backgroundImage = background.AddComponent<platform::Image>();
    backgroundImage.color = platform::Color::FromHex(0xFFD966);
    GameObject& label = engine.CreateGameObject("LoadingText", &screen.transform());
    auto& labelRect = label.AddComponent<platform::RectTransform>();
    // The anchor is a fraction of the screen: centred across, a fifth of the height up from the
    // bottom.
    labelRect.SetAnchors({0.5f, 0.2f});
    labelRect.sizeDelta = {800.0f, 120.0f};
    auto& text = label.AddComponent<platform::Text>();
    text.text = "Loading...";
    text.fontSize = 64;
    text.color = platform::Color::FromHex(0x5A3A1A);
    loading.loadingText = &text;
    // Lists the background alone; the label is handed over separately as loadingText. Another
    // image added to this screen needs its own entry here.
    loading.fadeImages = {&backgroundImage};
}

// Puts the component on a new child object of root and returns a plain pointer to it. The caller
// does not own it: the object belongs to the scene, so the pointer must not be used after the
// object is destroyed.
template <typename T>
T* AddController(Engine& engine, GameObject& root, const char* name) {
    return &engine.CreateGameObject(name, &root.transform()).AddComponent<T>();
}

// World units per canvas unit: the 240 by 220 bubble canvas comes out 2.88 by 2.64 units in the
// world.
constexpr float BUBBLE_CANVAS_SCALE = 0.012f;
// One VIP pointer per zone id of the level (the toy shop, the play-land, the arcade hall).
constexpr int VIP_POINTERS = 3;

// The template holds a build function, not a finished object. The function captures nothing and
// gets the engine from Engine::Current(), so it does not depend on this call's locals when it runs
// later. The pointers it sets on the indicator lead to parts built under the same root.
platform::Prefab OrderBubbleTemplate() {
    return platform::Prefab("Order Bubble", [](GameObject& root) {
        using namespace platform;
        // The bubble pops in by scaling its root from 0 to 1, so the canvas's own small scale sits on a
        // child: on the root the pop-in would blow the canvas up to 240 units across.
        GameObject& canvas = Engine::Current().CreateGameObject("Canvas", &root.transform());
        canvas.AddComponent<RectTransform>().sizeDelta = {240.0f, 220.0f};
        canvas.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
        canvas.transform().SetLocalScale(Vector3(BUBBLE_CANVAS_SCALE));
        auto& group = canvas.AddComponent<CanvasGroup>();
        Image& bubble = UIFactory::CreateImage("Bubble", canvas.transform(), "bubble_order_white");
        bubble.rectTransform()->Stretch();
        Image& icon = UIFactory::CreateImage("Icon", bubble.transform(), "");
        icon.rectTransform()->sizeDelta = {180.0f, 180.0f};
        icon.rectTransform()->anchoredPosition = {0.0f, 10.0f};
        Image& box = UIFactory::CreateImage("QuantityBox", bubble.transform(), "panel_quantity_orange");
        // Ties the quantity box to the bubble's lower right corner, so it stays there if the
        // bubble's size changes.
        box.rectTransform()->SetAnchors({1.0f, 0.0f});
        box.rectTransform()->sizeDelta = {120.0f, 80.0f};
        Text& quantity = UIFactory::CreateText("Quantity", box.transform(), "", 56);
        quantity.rectTransform()->Stretch();
        quantity.fontStyle = Text::FontStyle::Bold;
        Image& noSeat = UIFactory::CreateImage("NoSeat", bubble.transform(), "icon_clock_blue");
        noSeat.rectTransform()->sizeDelta = {160.0f, 160.0f};
        // The clock starts hidden. The indicator receives the whole object, not the image, so it
        // can switch it on and off.
        noSeat.gameObject().SetActive(false);
        auto& indicator = root.AddComponent<ItemIndicatorBehaviour>();
        indicator.canvasGroup = &group;
        indicator.iconImage = &icon;
        indicator.orderQuantity = &quantity;
        indicator.noSeat = &noSeat.gameObject();
    });
}

// The currency is used for the template's name and nothing else. The build function captures
// nothing, so the template stays usable after the database that supplied the currency is gone.
platform::Prefab CurrencyPanelTemplate(const Currency& currency) {
    return platform::Prefab(
        "Currency Panel " + Currency::TypeName(currency.currencyType), [](GameObject& root) {
            using namespace platform;
            auto& rect = root.AddComponent<RectTransform>();
            rect.sizeDelta = {380.0f, CurrencyUI::PANEL_HEIGHT};
            root.AddComponent<CanvasGroup>();
            // The height is stated twice: as the rectangle's size and as the height asked of the
            // layout group in BuildCurrencyBar. Change both together.
            root.AddComponent<LayoutElement>().preferredHeight = CurrencyUI::PANEL_HEIGHT;
            Image& back = UIFactory::CreateImage("Background", root.transform(), "panel_currency_black",
                                                 Color(0.0f, 0.0f, 0.0f, 0.45f));
            back.rectTransform()->Stretch();
            // Background and icon take no pointer hits, so the panel does not block input meant
            // for what lies beneath it.
            back.raycastTarget = false;
            Image& icon = UIFactory::CreateImage("Icon", root.transform(), "");
            icon.rectTransform()->SetAnchors({0.0f, 0.5f});
            icon.rectTransform()->anchoredPosition = {60.0f, 0.0f};
            icon.rectTransform()->sizeDelta = {96.0f, 96.0f};
            icon.raycastTarget = false;
            Text& amount = UIFactory::CreateText("Amount", root.transform(), "0", 64, TextAnchor::MiddleLeft);
            amount.rectTransform()->Stretch();
            // Right of the icon: the row less the icon's 120 units.
            amount.rectTransform()->sizeDelta = {-120.0f, 0.0f};
            // In a row 380 wide the text is 380 - 120 = 260 wide. Moving its centre 60 to the
            // right, from 190 to 250, makes it run from 120 to 380, clear of the icon, which ends
            // at 108.
            amount.rectTransform()->anchoredPosition = {60.0f, 0.0f};
            amount.fontStyle = Text::FontStyle::Bold;
            auto& panel = root.AddComponent<CurrencyUI>();
            panel.text = &amount;
            panel.icon = &icon;
        });
}

CurrenciesUIController& BuildCurrencyBar(platform::Transform& safeArea,
                                         const CurrenciesDatabase& currencies) {
    using namespace platform;
    RectTransform& bar = UIFactory::CreateRect("CurrencyBar", safeArea);
    // Anchor and pivot are both the upper left corner, so the position below reads as 30 in from
    // the left and 40 down from the top.
    bar.SetAnchors({0.0f, 1.0f});
    bar.pivot = {0.0f, 1.0f};
    bar.anchoredPosition = {30.0f, -40.0f};
    // Room for exactly two rows and one gap of 10. The 2 matches the count that CheckCurrencies
    // insists on, and the 10 matches the layout's spacing; a third currency needs this changed
    // too.
    bar.sizeDelta = {380.0f, 2.0f * CurrencyUI::PANEL_HEIGHT + 10.0f};
    auto& layout = bar.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10.0f;
    layout.childForceExpandHeight = false;
    auto& controller = bar.gameObject().AddComponent<CurrenciesUIController>();
    controller.parentTrasnform = &bar.transform();
    // Panels are added in database order, which CheckCurrencies has fixed as Money, then SkipIt.
    // Since a panel is found by its type's number, sorting or skipping entries here would show an
    // amount in the wrong panel.
    for (const auto& currency : currencies.currencies)
        controller.panelObject.push_back(CurrencyPanelTemplate(*currency));
    return controller;
}

// Sets the position and leaves the size to the caller, as the close button below does.
platform::Button& OfferButton(const std::string& name, platform::Transform& parent, const std::string& sprite,
                              const std::string& label, const platform::Vector2& at) {
    platform::Button& button = platform::UIFactory::CreateButton(name, parent, sprite, label);
    button.GetComponent<platform::RectTransform>()->anchoredPosition = at;
    return button;
}

// The not-enough-money offer. The component's object stays active so the player finds it; the body
// under it is what shows and hides.
void BuildNotEnoughMoneyPanel(platform::Transform& page) {
    using namespace platform;
    RectTransform& root = UIFactory::CreateStretched("NotEnoughMoney", page);
    auto& offer = root.gameObject().AddComponent<GetCoinsOnReward>();
    Image& dim = UIFactory::CreateImage("UnlockPanel", root.transform(), "", Color(0.0f, 0.0f, 0.0f, 0.6f));
    // The dimmed image fills the page and holds the card, so switching this one object shows or
    // hides the whole offer.
    dim.rectTransform()->Stretch();
    Image& card = UIFactory::CreateImage("Card", dim.transform(), "panel_popup_white");
    card.rectTransform()->sizeDelta = {900.0f, 620.0f};
    // The title keeps clear of the close button in the card's corner.
    Text& title = UIFactory::CreateText("Title", card.transform(), "Not Enough Money!", 72);
    // The title spans x from -390 to 310 and the close button from 350 to 450, which leaves 40
    // between them. The button's outer edges meet the card's, whose half size is 450 by 310.
    title.rectTransform()->anchoredPosition = {-40.0f, 210.0f};
    title.rectTransform()->sizeDelta = {700.0f, 110.0f};
    title.fontStyle = Text::FontStyle::Bold;
    title.color = Color::FromHex(0x5A3A1A);
    Text& reward = UIFactory::CreateText("RewardText", card.transform(), "", 52);
    reward.rectTransform()->anchoredPosition = {0.0f, 40.0f};
    reward.rectTransform()->sizeDelta = {820.0f, 200.0f};
    reward.color = Color::FromHex(0x3A3A3A);
    Button& claim = UIFactory::CreateIconButton("ClaimButton", card.transform(), "button_green",
                                                "icon_video_white", "Get It!", 52);
    claim.GetComponent<RectTransform>()->anchoredPosition = {0.0f, -180.0f};
    claim.GetComponent<RectTransform>()->sizeDelta = {380.0f, 130.0f};
    // Capturing the reference is sound after this function returns, because it refers to the
    // component itself and not to a local. The component sits on an ancestor of the button.
    claim.onClick.Add([&offer] { offer.ClaimAdReward(); });
    Button& close = OfferButton("CloseButton", card.transform(), "button_close_red", "", {400.0f, 260.0f});
    close.GetComponent<RectTransform>()->sizeDelta = {100.0f, 100.0f};
    GameObject* body = &dim.gameObject();
    close.onClick.Add([&offer] { offer.Dismiss(); });
    offer.unlockPanel = body;
    offer.rewardCashText = &reward;
    // The offer starts hidden. Only the body is switched off; switching off the root would also
    // take the component's object out of reach.
    body->SetActive(false);
}

// The VIP's bill: it hangs over the VIP's head, its lower edge's middle on the point above it.
ClaimVIPBehaviour& BuildClaimVIPPanel(platform::Transform& layer) {
    using namespace platform;
    RectTransform& rect = UIFactory::CreateRect("ClaimVIPPanel", layer);
    // Anchored to the layer's lower left corner, so a position set on the panel is measured from
    // there.
    rect.SetAnchors({0.0f, 0.0f});
    rect.pivot = {0.5f, 0.0f};
    rect.sizeDelta = {420.0f, 370.0f};
    auto& group = rect.gameObject().AddComponent<CanvasGroup>();
    Image& card = UIFactory::CreateImage("Card", rect.transform(), "panel_bill_white");
    card.rectTransform()->Stretch();
    // From the top: the bill, the plain collect, the doubled one; each row clear of the next.
    Text& amount = UIFactory::CreateText("Amount", card.transform(), "0", 64);
    amount.rectTransform()->anchoredPosition = {0.0f, 125.0f};
    amount.rectTransform()->sizeDelta = {380.0f, 80.0f};
    amount.fontStyle = Text::FontStyle::Bold;
    amount.color = Color::FromHex(0x2E7D32);
    auto& panel = rect.gameObject().AddComponent<ClaimVIPBehaviour>();
    // Captures the locals by reference, so it must stay a helper inside this function; the click
    // handlers are added outside it and capture the panel alone.
    auto payButton = [&](const char* name, const char* sprite, const char* icon, const char* label,
                         float y) -> Button& {
        Button& button = UIFactory::CreateIconButton(name, card.transform(), sprite, icon, label, 48);
        button.GetComponent<RectTransform>()->anchoredPosition = {0.0f, y};
        button.GetComponent<RectTransform>()->sizeDelta = {340.0f, 110.0f};
        return button;
    };
    // The card reaches 185 above and below its centre. The amount covers 85 to 165, this button
    // -40 to 70, and the doubled one -170 to -60, leaving gaps of 15 and 20.
    Button& collect = payButton("CollectButton", "button_green", "icon_cash", "Collect", 15.0f);
    collect.onClick.Add([&panel] { panel.Claim(); });
    Button& video = payButton("VideoButton", "button_orange", "icon_video_white", "x2", -115.0f);
    video.onClick.Add([&panel] { panel.Claim5x(); });
    // Has the same place, size and handler as the video button, so the two must not be visible
    // together. The panel gets both objects and can switch each on its own.
    Button& skipIt = payButton("SkipItButton", "button_blue", "icon_skipit", "x2", -115.0f);
    skipIt.onClick.Add([&panel] { panel.Claim5x(); });
    panel.amount = &amount;
    panel.canvasGroup = &group;
    panel.rewardedAdBtn = &video.gameObject();
    panel.skipItBtn = &skipIt.gameObject();
    // Called after every field above is set, so the panel starts hidden with all its parts linked.
    panel.Hide();
    return panel;
}

std::vector<VIPTargetIndicator*> BuildVIPPointers(platform::Transform& layer) {
    using namespace platform;
    std::vector<VIPTargetIndicator*> pointers;
    // The place in the returned vector is the zone id, so pointers[2] serves zone 2. Keep the
    // order, and raise VIP_POINTERS when the level gains a zone.
    for (int zone = 0; zone < VIP_POINTERS; ++zone) {
        RectTransform& rect = UIFactory::CreateRect("VIPPointer " + std::to_string(zone), layer);
        rect.SetAnchors({0.0f, 0.0f});
        rect.sizeDelta = {120.0f, 120.0f};
        // The first child is the arrow, shown only while the VIP is off screen: the pointer turns it
        // towards the VIP and moves it to that side, drawn behind the icon.
        Image& arrow = UIFactory::CreateImage("Arrow", rect.transform(), "arrow_gold_deg270");
        // Starts on the left, ARROW_DISTANCE from the centre. It is created before the icon, which
        // makes it the first child and puts it behind.
        arrow.rectTransform()->anchoredPosition = {-VIPTargetIndicator::ARROW_DISTANCE, 0.0f};
        arrow.rectTransform()->sizeDelta = {56.0f, 56.0f};
        arrow.raycastTarget = false;
        Image& icon = UIFactory::CreateImage("Icon", rect.transform(), "vip_guy_blue");
        icon.rectTransform()->Stretch();
        icon.raycastTarget = false;
        auto& pointer = rect.gameObject().AddComponent<VIPTargetIndicator>();
        pointer.vipIcon = icon.rectTransform();
        pointer.iconImage = &icon;
        // Starts switched off. The vector still holds the component, so it can be reached without
        // searching the scene for active objects.
        rect.gameObject().SetActive(false);
        pointers.push_back(&pointer);
    }
    return pointers;
}

// The order matters: the canvas comes first because the pages and HUD panels hang on it, the
// currency bar comes before the controller that receives it, and the level controller before the
// power-up set-up that uses it. Each controller is stored on the GameController as it is made.
void BuildGameScene(Engine& engine, const GameContent& content) {
    GameObject& root = engine.CreateGameObject("GameController");
    auto& game = root.AddComponent<GameController>();
    // A new object at each build, so no settings carry over from an earlier game scene through
    // this pointer.
    game.gameSettings = std::make_shared<GameSettings>();
    BuildCameraRig();
    // Fresh databases for this scene: their entries take save links and pools at start-up.
    const auto currencies = CurrenciesDatabase::FromData(*content.currencies);
    const auto upgrades = Velmora::Upgrades::UpgradesDatabase::FromData(*content.upgrades);
    const ItemsData items = ItemsData::FromData(*content.items);
    items.RegisterIconModels();
    StationTemplates::RegisterRideIcons();

    game.poolManager = AddController<Velmora::PoolManager>(engine, root, "PoolManager");
    game.uiController = &GameCanvasBuilder::Build();
    {
        UIRateUs& rateUs = UIRateUs::Build(game.uiController->transform());
        rateUs.storePageUrl = content.monetisation.storeUrl;
        game.uiController->pages.push_back(&rateUs);
        platform::Transform* hudPage = game.uiController->transform().Find(GameCanvasBuilder::GAME_PAGE);
        // Without the page or its UIGame the secretary window is left out. The block below logs
        // the error when the page or safe area is missing.
        if (UIGame* hud = hudPage ? hudPage->gameObject().GetComponent<UIGame>() : nullptr) {
            UISecretaryWindow& window = UISecretaryWindow::Build(game.uiController->transform(), *hud);
            hud->secretaryWindow = &window;
            game.uiController->pages.push_back(&window);
        }
    }
    {
        // The scope takes in the HUD panels and the controllers down to UpgradesController, so
        // their fields are filled in before it closes. Keep those assignments inside it.
        Engine::BuildScope scope(engine);
        platform::Transform& canvas = game.uiController->transform();
        platform::Transform* page = canvas.Find(GameCanvasBuilder::GAME_PAGE);
        platform::Transform* safeArea = page ? page->Find(GameCanvasBuilder::SAFE_AREA) : nullptr;
        // Stays null when the page or safe area is missing, and the currencies controller below is
        // then given null.
        CurrenciesUIController* bar = nullptr;
        if (page && safeArea) {
            bar = &BuildCurrencyBar(*safeArea, *currencies);
            // If the world layer is missing, the panels that belong on it go on the page itself,
            // so the HUD is still built.
            platform::Transform* worldLayer = page->Find(GameCanvasBuilder::WORLD_LAYER);
            // These CustomerLinks fields are reached without an instance and point into this
            // scene's objects, so each build has to set them again.
            CustomerLinks::vipIndicatorPanels = BuildVIPPointers(worldLayer ? *worldLayer : *page);
            CustomerLinks::claimVIPPanel = &BuildClaimVIPPanel(worldLayer ? *worldLayer : *page);
            BuildNotEnoughMoneyPanel(*page);
            if (UIGame* hud = page->gameObject().GetComponent<UIGame>()) {
                hud->tableZoneAdButtonBehaviour =
                    &TableZoneAdButtonBehaviour::Build(worldLayer ? *worldLayer : *page);
                PowerUpOffers::Build(*page, *safeArea, *hud).settings = content.player->powerUps;
                CharacterSelectionController::BuildHudPanel(*page, *safeArea, *hud);
                // Last on the page, so it covers everything at the very first start.
                platform::Image& fade = platform::UIFactory::CreateImage("AfterCutFade", *page, "",
                                                                         platform::Color::FromHex(0xFFF4D6));
                fade.rectTransform()->Stretch();
                // The image covers the whole page, so it must take no pointer hits or it would
                // block the controls under it.
                fade.raycastTarget = false;
                hud->AfterCutFadeImage = &fade;
            }
        } else {
            platform::Log::Error(
                "[Game Scene]: the HUD page or its safe area is missing; the HUD panels are left out");
        }

        game.particlesController =
            AddController<Velmora::ParticlesController>(engine, root, "ParticlesController");
        game.particlesController->particles = content.particles;
        game.itemController = AddController<ItemController>(engine, root, "ItemController");
        game.itemController->itemsDatabase = items.database;
        game.itemController->indicatorObject = OrderBubbleTemplate();
        game.currenciesController = AddController<CurrenciesController>(engine, root, "CurrenciesController");
        game.currenciesController->currenciesDatabase = currencies;
        // This bar comes from the same currencies database that the controller gets, so panels and
        // amounts agree on the order.
        game.currenciesController->currenciesUIController = bar;
        game.upgradesController = AddController<UpgradesController>(engine, root, "UpgradesController");
        game.upgradesController->upgradesDatabase = upgrades;
    }
    game.navigationController = AddController<NavigationController>(engine, root, "NavigationController");
    game.levelController = AddController<LevelController>(engine, root, "LevelController");
    // The player with the data's skins, the selection stage and the power-up areas (the level's own
    // content fills in the rest when the controller initialises).
    PowerUpTemplates::Setup(*game.levelController, *content.player, content.playerEffects);
    game.floatingTextController =
        AddController<FloatingTextController>(engine, root, "FloatingTextController");
    // Each case pairs a style with its template. The templates come from the shared content, while
    // the list of cases belongs to this scene's controller.
    for (const EffectsData::FloatingText& text : content.floatingTexts)
        game.floatingTextController->floatingTextCases.emplace_back(text.style, text.prefab);
    game.tutorialController = AddController<TutorialController>(engine, root, "TutorialController");
    game.charSelectionController =
        AddController<CharacterSelectionController>(engine, root, "CharacterSelection");
    game.charSelectionController->characterDatabase = content.player->characters;
    // The HUD carries the player's progress; its tuning comes from the data.
    platform::Transform* hudPage = game.uiController->transform().Find(GameCanvasBuilder::GAME_PAGE);
    // Looked up again because the earlier pointers ended with their blocks. With no page, no
    // UIGame or no progress controller, the tuning is not applied and the build still finishes.
    if (UIGame* hud = hudPage ? hudPage->gameObject().GetComponent<UIGame>() : nullptr) {
        game.playerProgressController = hud->playerProgressController;
        if (game.playerProgressController) game.playerProgressController->Apply(content.progress);
    }
}

}  // namespace

// Each builder holds its own copy of the shared pointer, so the content lives on after
// GameSession::Start drops its own and is there for later loads. The engine is captured by
// reference, which works because the registry is reached through that same engine.
void RegisterGameScenes(Engine& engine, std::shared_ptr<const GameContent> content) {
    auto& registry = engine.scenes().registry();
    registry.Add("Loading", [&engine, content](platform::Scene&) { BuildLoadingScene(engine, *content); });
    registry.Add("Game", [&engine, content](platform::Scene&) { BuildGameScene(engine, *content); });
}

// Opens only the loading scene, whose name must match the one registered above.
void StartGame(Engine& engine) {
    engine.scenes().LoadScene("Loading");
}
