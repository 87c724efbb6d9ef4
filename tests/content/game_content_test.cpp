/*
 * Checks the shipped game data at three depths: as loaded values, as objects in a running engine,
 * and as a whole started game. The plain data tests set a loader's result beside the raw JSON,
 * while the scene tests start a GameSession and then query the static controllers and links that
 * it fills. The failure tests damage a temporary copy of the assets, never the shipped folder, and
 * pin the text of the refusal. That text has to name the file and, for a bad value, its path
 * inside the file, so a change in a loader's wording shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "ads/get_coins_on_reward.h"
#include "content/effects_data.h"
#include "content/game_scenes.h"
#include "content/game_session.h"
#include "content/items_data.h"
#include "core/data/data_file.h"
#include "core/particles/particles_controller.h"
#include "customers/claim_vip_behaviour.h"
#include "customers/customer_links.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_database.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_database.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "platform/ui/text.h"
#include "shop/item_color_behaviour.h"
#include "shop/item_controller.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "ui/currencies_ui_controller.h"
#include "ui/currency_ui.h"
#include "ui/floating_text_controller.h"

using nlohmann::json;
using platform::Log;
using Velmora::Upgrades::UpgradeType;

namespace {

const std::string ASSETS = TOYSHOP_DEFAULT_ASSETS;

json ReadJson(const std::string& dir, const std::string& name) {
    std::ifstream in(dir + "/" + name);
    return json::parse(in);
}

TEST(GameData, CurrenciesAndUpgradesReadBackAsWritten) {
    const json currenciesFile = ReadJson(ASSETS, "currencies.json");
    const auto currencies = CurrenciesDatabase::Load(ASSETS);
    // The lines below index entries 0 and 1 directly, so any other count has to end the test here.
    ASSERT_EQ(currencies->currencies.size(), 2u);
    // The order is part of the rule, not just the content: Money comes first and SkipIt second. A
    // file with the two swapped is refused at start, which a case further down checks.
    EXPECT_EQ(currencies->currencies[0]->currencyType, Currency::Type::Money);
    EXPECT_EQ(currencies->currencies[1]->currencyType, Currency::Type::SkipIt);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(currencies->currencies[i]->icon, currenciesFile["currencies"][i]["icon"]);
        EXPECT_EQ(currencies->currencies[i]->displayAlways, currenciesFile["currencies"][i]["displayAlways"]);
    }

    const json upgradesFile = ReadJson(ASSETS, "upgrades.json");
    const auto upgrades = Velmora::Upgrades::UpgradesDatabase::Load(ASSETS);
    ASSERT_EQ(upgrades->upgrades.size(), upgradesFile["upgrades"].size());
    std::set<UpgradeType> types;
    for (std::size_t i = 0; i < upgrades->upgrades.size(); ++i) {
        const auto& upgrade = *upgrades->upgrades[i];
        const json& entry = upgradesFile["upgrades"][i];
        types.insert(upgrade.upgradeType);
        EXPECT_EQ(upgrade.title, entry["title"]);
        // UpgradesCount() is compared as an int, so the JSON size is cast to avoid mixing signed
        // and unsigned. The match also keeps the stage index below inside the file's array.
        ASSERT_EQ(upgrade.UpgradesCount(), static_cast<int>(entry["upgrades"].size()));
        ASSERT_EQ(upgrade.zoneUpgradePrices.size(), entry["zoneUpgradePrices"].size());
        for (std::size_t z = 0; z < upgrade.zoneUpgradePrices.size(); ++z)
            EXPECT_EQ(upgrade.zoneUpgradePrices[z].price,
                      entry["zoneUpgradePrices"][z].get<std::vector<int>>());
        // Stages count from 0 on both sides: the cost of stage 0 is the price in the first entry,
        // with no shift for a level already owned.
        for (int s = 0; s < upgrade.UpgradesCount(); ++s)
            EXPECT_EQ(upgrade.GetUpgradeCost(s), entry["upgrades"][static_cast<std::size_t>(s)]["price"]);
    }
    // A set counts a repeated type once, so five entries with one type listed twice would leave 4
    // here and fail.
    EXPECT_EQ(types.size(), 5u) << "every upgrade kind once";
}

// Takes the engine from the shared fixture, because the test creates copies of the item models and
// looks at their components.
class ItemsDataTest : public testing_support::EngineFixture {};

TEST_F(ItemsDataTest, TwelveToysPerSellingZoneEachWithAModelOfItsOwn) {
    const json file = ReadJson(ASSETS, "items.json");
    const ItemsData items = ItemsData::Load(ASSETS);
    ASSERT_EQ(items.database->items.size(), file["items"].size());
    for (std::size_t i = 0; i < items.database->items.size(); ++i) {
        const Item& item = *items.database->items[i];
        const json& entry = file["items"][i];
        EXPECT_EQ(ItemTypeName(item.itemType), entry["itemType"]);
        EXPECT_EQ(item.icon, entry["icon"]);
        EXPECT_FLOAT_EQ(item.modelHeight, entry["modelHeight"].get<float>());
        EXPECT_EQ(item.rewardAmount, entry["rewardAmount"]);
        // Holds in both directions: an item with a "look" in the file must get a model, and an
        // item without one must not.
        EXPECT_EQ(static_cast<bool>(item.model), entry.contains("look"));
    }

    ASSERT_EQ(items.zoneToys.size(), 2u);
    // Declared outside the zone loop, so icons must differ across both zones, 24 in all. The set
    // of looks is made anew for each zone, so toys of different zones may look alike.
    std::set<std::string> icons;
    for (const auto& zone : items.zoneToys) {
        EXPECT_EQ(zone.size(), 12u);
        // Told apart at a glance: no two toys share an icon or the same set of shape colours.
        std::set<std::set<std::string>> looks;
        for (Item::Type type : zone) {
            // A zone lists only item types, so the item with the icon and model has to be searched
            // for in the database.
            const auto it = std::find_if(items.database->items.begin(), items.database->items.end(),
                                         [type](const auto& item) { return item->itemType == type; });
            ASSERT_NE(it, items.database->items.end());
            EXPECT_TRUE(icons.insert((*it)->icon).second) << (*it)->icon;
            platform::GameObject& copy = engine().Instantiate((*it)->model);
            // The visible parts are expected under the first child of the model. A loader that put
            // another child in front of it would break this lookup and the checks on hiding it
            // below.
            platform::Transform* look = copy.transform().GetChild(0);
            ASSERT_NE(look, nullptr);
            std::set<std::string> signature;
            for (platform::Transform* part : look->children()) {
                auto* renderer = part->gameObject().GetComponent<platform::MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                const platform::Color c = renderer->GetColor();
                // A part becomes text of the form "shape:r,g,b", with each channel scaled to 255
                // and cut to a whole number, so 0.5 gives 127. Equal parts merge in the set, and
                // position and size are left out: two toys that differ only in how their parts are
                // arranged count as the same.
                signature.insert(std::to_string(static_cast<int>(renderer->shape)) + ":" +
                                 std::to_string(static_cast<int>(c.r * 255)) + "," +
                                 std::to_string(static_cast<int>(c.g * 255)) + "," +
                                 std::to_string(static_cast<int>(c.b * 255)));
            }
            EXPECT_TRUE(looks.insert(signature).second) << ItemTypeName(type) << " looks like another toy";
            // The customer's bag shows once taken, and a copy back from its pool is a toy again.
            auto* looks = copy.GetComponent<ItemColorBehaviour>();
            // From here to the end of the loop body, looks means this component and hides the set
            // of signatures of the same name.
            ASSERT_NE(looks, nullptr);
            looks->ChangeToBag();
            EXPECT_FALSE(look->gameObject().activeSelf());
            // Switching the copy off and on stands for a return to the pool and a new use. No
            // reset is called by hand, so the component has to undo the bag as part of that cycle.
            copy.SetActive(false);
            copy.SetActive(true);
            EXPECT_TRUE(look->gameObject().activeSelf());
            EXPECT_FALSE(looks->bagItem->activeSelf());
        }
    }
}

TEST(GameData, EffectsCoverWhatTheGameAsksFor) {
    const auto texts = EffectsData::FloatingTextsFromData(LoadDataFile(ASSETS, "floating_texts.json"));
    std::set<FloatingTextStyle> styles;
    for (const auto& text : texts) {
        styles.insert(text.style);
        EXPECT_TRUE(text.prefab);
    }
    // Compared as whole sets, so an extra style fails as well as an absent one. The particles
    // below are only searched for two names and may include others.
    EXPECT_EQ(styles, (std::set<FloatingTextStyle>{FloatingTextStyle::Money, FloatingTextStyle::Max}));

    const auto particles = EffectsData::ParticlesFromData(LoadDataFile(ASSETS, "particles.json"));
    std::set<std::string> names;
    for (const auto& particle : particles) names.insert(particle.particleName);
    EXPECT_TRUE(names.contains("Table Confetti"));
    EXPECT_TRUE(names.contains("Machine Upgrade"));
}

TEST(GameData, ValueReadersNameThePathOfABadValue) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each record has one bad value, so the message can only be about that one. In the third case
    // both curve keys have time 0, and the second is the one named, since it does not rise above
    // the first.
    const Case cases[] = {
        {R"({"floatingTexts":[{"style":"Money","offset":[0,1],"time":1,"easing":"SineOut","scaleTime":0.2,
            "scaleCurve":[[0,0],[1,1]],"fontSize":80,"color":"#FFFFFF","scale":0.02}]})",
         ".floatingTexts[0].offset: expected [x, y, z]"},
        {R"({"floatingTexts":[{"style":"Money","offset":[0,1,0],"time":1,"easing":"Wobble","scaleTime":0.2,
            "scaleCurve":[[0,0],[1,1]],"fontSize":80,"color":"#FFFFFF","scale":0.02}]})",
         ".floatingTexts[0].easing: unknown easing \"Wobble\""},
        {R"({"floatingTexts":[{"style":"Money","offset":[0,1,0],"time":1,"easing":"SineOut","scaleTime":0.2,
            "scaleCurve":[[0,0],[0,1]],"fontSize":80,"color":"#FFFFFF","scale":0.02}]})",
         ".floatingTexts[0].scaleCurve[1]: key times must rise"},
        {R"({"floatingTexts":[{"style":"Money","offset":[0,1,0],"time":1,"easing":"SineOut","scaleTime":0.2,
            "scaleCurve":[[0,0],[1,1]],"fontSize":80,"color":"#GG0000","scale":0.02}]})",
         ".floatingTexts[0].color: expected a colour"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(dir.File("floating_texts.json")) << c.text;
        try {
            EffectsData::FloatingTextsFromData(LoadDataFile(dir.path(), "floating_texts.json"));
            // Reached only when the loader did not throw. An exception of a type other than
            // DataError is not caught below and fails the test as well.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const DataError& e) {
            // Looks for the text anywhere in the message, so whatever the error puts around the
            // path and reason does not matter.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Does not use the engine fixture, because a GameSession comes with an engine of its own.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Log is reached through static calls and so outlives a single test. Each test starts with
        // the echo off and the log cleared.
        Log::SetEcho(false);
        Log::Clear();
    }
    testing_support::TempDir dir;
};

TEST_F(GameSceneTest, ControllersGetTheirDataAndTheHudItsPanels) {
    SessionOptions options;
    // Only the data folder is replaced, with a fresh one, so no earlier save can affect the money
    // shown below. The assets folder keeps its default.
    options.dataDir = dir.path();
    std::string error;
    auto session = GameSession::Start(options, error);
    ASSERT_TRUE(session) << error;
    // Sixty steps of 1/60 s run about one second of game time, within which the start-up must have
    // reached the Game scene. The checks that follow ask static controllers, so the scene is
    // asserted first.
    for (int i = 0; i < 60; ++i) session->engine().Tick(1.0f / 60.0f);
    ASSERT_EQ(session->engine().scenes().GetActiveScene().name(), "Game");

    ASSERT_EQ(CurrenciesController::Currencies().size(), 2u);
    for (UpgradeType type : {UpgradeType::PlayerMovementSpeed, UpgradeType::PlayerStrength,
                             UpgradeType::ProfitUp, UpgradeType::NurseSpeed, UpgradeType::NurseStrength})
        EXPECT_NE(UpgradesController::GetUpgradeByType(type), nullptr);
    Item* duck = ItemController::GetItem(Item::Type::DuckToy);
    ASSERT_NE(duck, nullptr);
    EXPECT_NE(duck->pool, nullptr);
    EXPECT_NE(ItemController::TakeItemObject(Item::Type::Trash), nullptr);

    // Money shows from the start; a skip-it panel appears with its first change.
    CurrenciesUIController* bar = CurrenciesController::UIController();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->ActivePanel(Currency::Type::Money), nullptr);
    EXPECT_EQ(bar->ActivePanel(Currency::Type::SkipIt), nullptr);
    CurrenciesController::Add(Currency::Type::Money, 1500);
    // The text shows the whole balance and not the amount added, so this relies on a start without
    // saved money. 1500 is written as 1.5 thousands with the suffix "G".
    EXPECT_EQ(bar->ActivePanel(Currency::Type::Money)->Text(), "1.5G");
    CurrenciesController::Add(Currency::Type::SkipIt, 1);
    EXPECT_NE(bar->ActivePanel(Currency::Type::SkipIt), nullptr);

    EXPECT_NE(FloatingTextController::SpawnFloatingText(FloatingTextStyle::Money, "+40", {0, 6, 2}), nullptr);
    EXPECT_NE(FloatingTextController::SpawnFloatingText(FloatingTextStyle::Max, "MAX", {0, 9, -1}), nullptr);
    EXPECT_NE(Velmora::ParticlesController::PlayParticle("Table Confetti", {0, 0, 0}), nullptr);
    EXPECT_NE(Velmora::ParticlesController::PlayParticle("Machine Upgrade", {0, 0, 0}), nullptr);

    // The hook may be unset, and calling it then would break off the test. Testing it first turns
    // that case into a null bubble, which the next assertion reports.
    ICustomerIndicator* bubble = CustomerLinks::spawnIndicator
                                     ? CustomerLinks::spawnIndicator({0, 9, 0}, Item::Type::BearToy, 2, false)
                                     : nullptr;
    ASSERT_NE(bubble, nullptr);
    bubble->Disable();
    EXPECT_FALSE(bubble->IndicatorObject().activeSelf());
    ASSERT_NE(CustomerLinks::claimVIPPanel, nullptr);
    EXPECT_FALSE(CustomerLinks::claimVIPPanel->IsShown());
    EXPECT_EQ(CustomerLinks::vipIndicatorPanels.size(), 3u);
    ASSERT_NE(GetCoinsOnReward::Instance(), nullptr);
    // The amount passed here must come back out in the label: 120 has to appear as "$120",
    // wherever it stands in the text.
    GetCoinsOnReward::Instance()->Initialise(120);
    EXPECT_TRUE(GetCoinsOnReward::Instance()->unlockPanel->activeSelf());
    EXPECT_NE(GetCoinsOnReward::Instance()->rewardCashText->text.find("$120"), std::string::npos);
}

// One broken file per case, every data file among them: the start is refused with one line that names the
// file, and no save is written.
TEST_F(GameSceneTest, ABrokenDataFileStopsTheStartWithOneLineNamingIt) {
    struct Case {
        const char* file;
        const char* text;  // nullptr: the file is removed
        const char* expected;
    };
    // The text replaces the whole file, so it may lack other values too, and the expected message
    // has to be the first problem the loader meets. In the doubled DuckToy case the first entry is
    // accepted and the second is named, hence index 1.
    const Case cases[] = {
        {"startup.json", "{\"initModules\": 3", "startup.json: not valid JSON"},
        {"ads.json", nullptr, "ads.json: cannot be read"},
        {"currencies.json", nullptr, "currencies.json: cannot be read"},
        {"currencies.json", R"({"currencies":[{"currencyType":"SkipIt"},{"currencyType":"Money"}]})",
         "currencies.json: .currencies[0].currencyType: expected Money here"},
        {"upgrades.json", R"({"upgrades":[]})", "upgrades.json: .upgrades: expected one upgrade of type"},
        {"upgrades.json",
         R"({"upgrades":[{"upgradeType":"ProfitUp","zoneUpgradePrices":[[0,10]],"upgrades":[{"profitMultiplier":"x"}]}]})",
         "upgrades.json: .upgrades[0].upgrades[0].profitMultiplier: expected a number"},
        {"items.json",
         R"({"items":[{"itemType":"DuckToy","icon":"a","modelHeight":1,"rewardAmount":4},
                      {"itemType":"DuckToy","icon":"b","modelHeight":1,"rewardAmount":4}]})",
         "items.json: .items[1].itemType: item type \"DuckToy\" is listed twice"},
        {"items.json",
         R"({"items":[{"itemType":"DuckToy","zone":0,"icon":"a","modelHeight":1,"rewardAmount":4,
                       "look":[{"shape":"Teapot","size":[1,1,1],"color":"#FFFFFF"}]}]})",
         "items.json: .items[0].look[0].shape: unknown shape \"Teapot\""},
        {"floating_texts.json", R"({"floatingTexts":[{"style":"Huge"}]})",
         "floating_texts.json: .floatingTexts[0].style: unknown floating-text style \"Huge\""},
        {"particles.json", R"({"particles":[{"name":"Table Confetti","duration":0}]})",
         "particles.json: .particles[0].duration: must be above 0"},
        {"levels.json", nullptr, "levels.json: cannot be read"},
        {"levels.json", R"({"levels":[{"id":0,"levelName":"Level_0","layout":"../level_0.json"}]})",
         "levels.json: .levels[0].layout: expected a file inside the assets folder"},
        {"levels/level_0.json", "{\"zones\": [", "level_0.json: not valid JSON"},
        {"levels/level_0.json",
         R"({"spawnPoints":[[0,0,0]],"zones":[{"id":0,"floorCenter":[0,0,0],"floorSize":[40,50],"door":[0,0,-25],
             "moneyPile":[0,0,0],"vipSpot":[0,0,0],"arrivingPoint":[0,0,0],"spawners":[{"position":[0,0,-30]}],
             "powerUpSpawnPoints":[],"stations":[{"kind":"fountain","position":[0,0,0]}]}]})",
         "level_0.json: .zones[0].stations[0].kind: unknown station kind \"fountain\""},
    };
    for (const Case& c : cases) {
        // The damaged assets and the save data get separate folders, new for each case, so neither
        // an earlier breakage nor an earlier save can carry over.
        testing_support::TempDir assets, data;
        // The copy must be recursive because the level files lie in a subfolder. Without the
        // overwrite option, a file already present in the target would be an error.
        std::filesystem::copy(
            ASSETS, assets.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // Truncating matters because the copied file is already there: its old content has to go
        // completely, not just be written over at the front.
        if (c.text)
            std::ofstream(assets.File(c.file), std::ios::trunc) << c.text;
        else
            std::filesystem::remove(assets.File(c.file));
        SessionOptions options;
        options.assetsDir = assets.path();
        options.dataDir = data.path();
        options.newGame = true;
        std::string error;
        auto session = GameSession::Start(options, error);
        EXPECT_FALSE(session) << c.file;
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test: the message must open with the full path of the broken file. The next check
        // covers the rest of the line.
        EXPECT_EQ(error.rfind(assets.File(c.file) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(data.File("save"))) << c.file;
        // The programs that only read the data (toyshop-save) refuse it with the same line.
        EXPECT_EQ(GameSession::CheckData(assets.path()), error);
    }
    // An empty string means no problem was found. This is the counterpart to the cases above, as a
    // checker that refused all data would pass them too.
    EXPECT_EQ(GameSession::CheckData(ASSETS), "") << "the shipped data is sound";
}

// Values that pass for numbers but that the game cannot work with, each written into a copy of the
// shipped data: the checker (what every program runs before it starts) names the file, the path and the
// range, instead of letting the game start and misbehave — a floor no walkable mesh can be built over,
// slots for a billion tweens, a reward that wraps the wallet round, a spawn point out of the world.
TEST(GameData, EveryNumberOfTheDataIsHeldToItsRange) {
    // The pointer and the message write the same place in two ways: "/zones/0/floorSize/0" is
    // reported as ".zones[0].floorSize[0]". The value is a JSON value so that fractions and whole
    // numbers fit in one table.
    struct Case {
        const char* file;
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    // All these values have the right type, so only a range check can refuse them. 2147483647, for
    // instance, still fits a 32-bit int but lies far above the reward limit of 1000000.
    const Case cases[] = {
        {"levels/level_0.json", "/zones/0/floorSize/0", 1e6,
         "level_0.json: .zones[0].floorSize[0]: expected a number from 4 to 200, found 1000000"},
        {"startup.json", "/initModules/0/tweensUpdateCount", 1000000000,
         "startup.json: .initModules[0].tweensUpdateCount: expected a whole number from 0 to 100000, found "
         "1000000000"},
        {"items.json", "/items/0/rewardAmount", 2147483647,
         "items.json: .items[0].rewardAmount: expected a whole number from 0 to 1000000, found 2147483647"},
        {"levels/level_0.json", "/spawnPoints/0/0", 1e30,
         "level_0.json: .spawnPoints[0][0]: expected a number from -1000 to 1000, found 1e+30"},
        {"upgrades.json", "/upgrades/0/upgrades/0/price", -3,
         "upgrades.json: .upgrades[0].upgrades[0].price: expected a whole number from 0 to 100000000, found "
         "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        testing_support::TempDir assets;
        std::filesystem::copy(ASSETS, assets.path(), std::filesystem::copy_options::recursive);
        nlohmann::json data = nlohmann::json::parse(std::ifstream(assets.File(c.file)));
        const nlohmann::json::json_pointer pointer(c.pointer);
        // Assigning through a pointer creates a key that does not exist. If a key were renamed in
        // the shipped data, the next line would add an unused one instead of spoiling a real
        // value, so the test stops here first.
        ASSERT_TRUE(data.contains(pointer)) << "the shipped " << c.file << " has no " << c.pointer;
        data[pointer] = c.value;
        // The rest of the file is written back with its values unchanged, so the single replaced
        // value is what the checker has to find.
        std::ofstream(assets.File(c.file), std::ios::trunc) << data.dump();
        const std::string problem = GameSession::CheckData(assets.path());
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    }
}

}  // namespace
