// The way on from one shop to the next, on the shipped levels: the pad comes only once everything that
// money buys is open, paying it moves the game to the next level of the list with that level's own look and
// racks, the first level's zones are kept, the level reached survives a restart, and the tutorial does not
// come back. A third level needs data only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save/save_controller.h"
#include "customers/visitor_behaviour.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level_save.h"
#include "level/locations_save.h"
#include "level/next_location_behaviour.h"
#include "level/zone.h"
#include "platform/render/material.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"

namespace {

using nlohmann::json;

class NextLocationTest : public testing_support::ShippedLevelFixture {
protected:
    LevelSave& Record() { return *LevelController::LevelSaveData(); }
    LocationsSave& Locations() {
        return *Velmora::SaveController::GetSaveObject<LocationsSave>(LocationsSave::SAVE_KEY);
    }
    /// Stands on the way on with the money for it until the game has moved (at most 30 s).
    void PayTheWayOn() {
        NextLocationBehaviour& way = *level->nextLocation;
        ASSERT_TRUE(way.IsOffered());
        CurrenciesController::Add(Currency::Type::Money, way.PriceAmount());
        MoveTo(way.Pad()->transform().position());
        const int before = restarts;
        for (int i = 0; i < 30 * 60 && restarts == before; ++i) Step(1.0f / 60.0f);
        ASSERT_GT(restarts, before) << "the game never moved on";
    }
    std::string FirstZoneName() { return level->zones.at(0)->objectName; }
};

TEST_F(NextLocationTest, TheWayOnWaitsForTheLastObjectThenMovesToTheNextShop) {
    NextLocationBehaviour* way = level->nextLocation;
    ASSERT_NE(way, nullptr) << "the first shop leads on";
    EXPECT_FALSE(way->IsOffered()) << "a new shop offers the next one";
    BuyEverything();
    ASSERT_TRUE(way->IsOffered());
    EXPECT_EQ(way->Pad()->TargetPurchaseObject(), way);
    EXPECT_EQ(way->ObjectName(), "Next Location");
    const int kept = CurrenciesController::Get(Currency::Type::Money);
    std::vector<ZoneSave> left;
    for (const Zone* zone : level->zones) left.push_back(zone->Save());

    PayTheWayOn();
    if (HasFatalFailure()) return;
    Step(4.0f);  // the floor takes its colour
    EXPECT_EQ(Record().CurrentLevelID, 1);
    EXPECT_EQ(FirstZoneName(), "Toy Market");
    EXPECT_GE(CurrenciesController::Get(Currency::Type::Money), kept)
        << "the wallet (and the piles) came along";
    EXPECT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::Done)
        << "no tutorial in the new shop";
    // Its own look and racks: the floor of its first zone, and what the first rack's customers ask for.
    Zone& shop = *level->zones.at(0);
    EXPECT_TRUE(shop.IsOpened());
    ASSERT_TRUE(shop.zoneMaterial);
    EXPECT_EQ(shop.zoneMaterial->GetColor(platform::Material::COLOR), shop.openedColor);
    EXPECT_NE(shop.openedColor, platform::Color::FromHex(0xFFE8CC)) << "not the first shop's floor";
    Item::Type order = Item::Type::None;
    int rack = -1;
    ASSERT_TRUE(VisitorBehaviour::OrderFor(0, SpawnerType::Bear, order, rack));
    EXPECT_EQ(order, Item::Type::BearToy);
    EXPECT_EQ(rack, 0);
    auto* first = dynamic_cast<StoreStallBehaviour*>(ZoneVisitorLinks::Of(&shop)->storeStallBehaviours.at(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsRackOpened());
    EXPECT_EQ(first->dispenser->ItemType(), Item::Type::BearToy);
    EXPECT_FALSE(level->zones.at(1)->IsOpened()) << "the new shop starts from its first zone";
    EXPECT_EQ(level->nextLocation, nullptr) << "the last level of the list leads nowhere";

    // The first shop's record is kept as it was left: every zone and object as bought.
    const LocationsSave::LevelRecord* past = Locations().Find(0);
    ASSERT_NE(past, nullptr);
    ASSERT_EQ(past->ZoneSaves.size(), left.size());
    for (std::size_t z = 0; z < left.size(); ++z) {
        const ZoneSave& zone = past->ZoneSaves[z];
        EXPECT_EQ(zone.isOpened, left[z].isOpened) << "zone " << z;
        ASSERT_EQ(zone.tableBehave.size(), left[z].tableBehave.size());
        for (std::size_t t = 0; t < zone.tableBehave.size(); ++t)
            EXPECT_EQ(zone.tableBehave[t].isOpened, left[z].tableBehave[t].isOpened)
                << "zone " << z << " table " << t;
        EXPECT_EQ(zone.nurseSettings.openedNurses, left[z].nurseSettings.openedNurses) << "zone " << z;
    }
    EXPECT_TRUE(past->ZoneSaves.at(2).isOpened) << "the arcade hall was bought";

    // A restart stays in the level reached.
    Boot(SessionOptions{});
    EXPECT_EQ(Record().CurrentLevelID, 1);
    EXPECT_EQ(FirstZoneName(), "Toy Market");
    ASSERT_NE(Locations().Find(0), nullptr);
}

TEST_F(NextLocationTest, MoneyPaidIntoTheWayOnSurvivesARestart) {
    BuyEverything();
    NextLocationBehaviour& way = *level->nextLocation;
    ASSERT_TRUE(way.IsOffered());
    const int part = way.PriceAmount() / 3;
    CurrenciesController::Add(Currency::Type::Money, part);
    MoveTo(way.Pad()->transform().position());
    Step(20.0f);
    MoveTo({0.0f, 0.0f, -18.0f});
    EXPECT_EQ(way.PlacedCurrencyAmount(), part);
    Boot(SessionOptions{});
    ASSERT_TRUE(level->nextLocation && level->nextLocation->IsOffered());
    EXPECT_EQ(level->nextLocation->PlacedCurrencyAmount(), part);
    EXPECT_EQ(Record().CurrentLevelID, 0);
}

/// The shipped data with a third level: a small shop after the second.
class ThirdLevelTest : public NextLocationTest {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        namespace fs = std::filesystem;
        fs::copy(TOYSHOP_DEFAULT_ASSETS, assets.path(), fs::copy_options::recursive);
        json list = Read("levels.json");
        list["levels"].push_back({{"id", 2}, {"levelName", "Level_2"}, {"layout", "levels/level_2.json"}});
        Write("levels.json", list);
        // The second shop now leads on, and the third is its first zone with a rack and a till.
        json second = Read("levels/level_1.json");
        second["nextLocation"] = {{"name", "Next Location"}, {"position", {34, 0, -31}}, {"price", 500}};
        Write("levels/level_1.json", second);
        json third = second;
        third.erase("nextLocation");
        json& zone = third["zones"][0];
        zone["name"] = "Corner Shop";
        zone["purchaseCases"] = json::array();
        json kept = json::array();
        for (const json& station : zone["stations"])
            if (station["kind"] == "cashDesk" || (station["kind"] == "rack" && kept.size() < 2))
                kept.push_back(station);
        kept[0]["item"] = "SunToy";
        kept[0]["queueType"] = "Sun";
        zone["stations"] = kept;
        third["zones"] = json::array({zone});
        Write("levels/level_2.json", third);

        SessionOptions options;
        options.newGame = true;
        options.skipTutorial = true;
        options.assetsDir = assets.path();
        Boot(options);
    }
    json Read(const std::string& name) { return json::parse(std::ifstream(assets.File(name))); }
    void Write(const std::string& name, const json& value) {
        std::ofstream(assets.File(name)) << value.dump(1);
    }

    testing_support::TempDir assets;
};

TEST_F(ThirdLevelTest, AThirdLevelNeedsDataOnly) {
    LevelController::MoveToLevel(1);
    Step(0.1f);
    ASSERT_EQ(Record().CurrentLevelID, 1);
    BuyEverything();
    PayTheWayOn();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Record().CurrentLevelID, 2);
    EXPECT_EQ(FirstZoneName(), "Corner Shop");
    ASSERT_EQ(level->zones.size(), 1u);
    Item::Type order = Item::Type::None;
    int rack = -1;
    ASSERT_TRUE(VisitorBehaviour::OrderFor(0, SpawnerType::Sun, order, rack));
    EXPECT_EQ(order, Item::Type::SunToy);
    EXPECT_NE(Locations().Find(0), nullptr);
    EXPECT_NE(Locations().Find(1), nullptr);
}

}  // namespace
