/*
 * Runs a station that packs cups from the player into trays of four, stacks each full tray and
 * then begins another. The fixture registers the item templates, and one long test wires the
 * station, hands it the cups and follows the clock. Each check depends on the time already
 * stepped, so changing one step shifts those after it.
 */
#include "shop/drive_thru_supply_cup_stack_behaviour.h"

#include <gtest/gtest.h>

#include "shop/shop_fixture.h"

namespace {

class SupplyCupStationTest : public shop_testing::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // A tray with its four slots under its first child, as the tray template has them.
        auto database = std::make_shared<ItemsDatabase>();
        for (Item::Type type : {Item::Type::DuckToy, Item::Type::TeaSet})
            database->items.push_back(std::make_shared<Item>(type, "icon", ItemPrefab(type), 0.5f, 10));
        database->items.push_back(std::make_shared<Item>(
            Item::Type::Tray, "icon",
            platform::Prefab("Tray",
                             [](platform::GameObject& root) {
                                 root.AddComponent<ItemDetails>(Item::Type::Tray);
                                 // The slots must hang under the tray's first child, because cups
                                 // are looked for at child 0, then slot 0 to 3.
                                 platform::GameObject& slots =
                                     root.engine().CreateGameObject("Slots", &root.transform());
                                 for (int i = 0; i < 4; ++i)
                                     root.engine().CreateGameObject("Slot", &slots.transform());
                             }),
            1.0f, 0));
        auto& controller = engine().CreateGameObject("TrayItems").AddComponent<ItemController>();
        // The database has to be in place before the controller is initialised.
        controller.itemsDatabase = database;
        controller.Initialise();
    }
};

TEST_F(SupplyCupStationTest, FillsATrayWithExactlyFourCupsThenStacksItAndStartsANewOne) {
    platform::GameObject& object = engine().CreateGameObject("Station");
    auto& station = object.AddComponent<DriveThruSupplyCupStackBehaviour>();
    station.itemType = Item::Type::DuckToy;
    station.storageContainerStack = &engine().CreateGameObject("Cups", &object.transform()).transform();
    station.storageContainerTray = &engine().CreateGameObject("TrayPlace", &object.transform()).transform();
    station.storageContainerTrayStack =
        &engine().CreateGameObject("TrayStack", &object.transform()).transform();
    station.Initialise();
    auto& player = CreateShopPlayer(6);
    for (int i = 0; i < 5; ++i) player.Give(Item::Type::DuckToy, MakeItem(Item::Type::DuckToy));
    player.Give(Item::Type::TeaSet, MakeItem(Item::Type::TeaSet));
    station.playerBehavior = &player;
    Step(0.6f);
    ASSERT_NE(station.currentTray, nullptr);
    platform::GameObject* firstTray = station.currentTray;
    // The tray is made from the Tray template, yet the station has changed its type to that of a
    // finished set.
    EXPECT_EQ(firstTray->GetComponent<ItemDetails>()->itemType, Item::Type::CoffeeSet);

    station.PlaceCup();
    ASSERT_EQ(player.stack.items.size(), 1u) << "only cups of the station's type go";
    Step(1.0f);  // cups arrive at 0.5 s, filling starts 0.5 s later
    EXPECT_EQ(station.cups.size(), 5u);
    Step(0.9f);
    EXPECT_EQ(station.cups.size(), 4u) << "one cup every 0.8 s";
    // Filling began 1.0 s after PlaceCup, so cups leave at about 1.8, 2.6, 3.4 and 4.2 s. At 4.4 s
    // four are gone and the slot index is back at 0.
    Step(2.5f);
    EXPECT_EQ(station.cups.size(), 1u);
    EXPECT_EQ(station.currentTrayItemIndex, 0);
    Step(2.0f);
    EXPECT_EQ(station.StackedTrays(), 1);
    EXPECT_EQ(firstTray->transform().GetChild(0)->GetChild(3)->childCount(), 1);
    EXPECT_EQ(station.cups.size(), 1u) << "the fifth cup waits for the next tray";
    Step(2.0f);
    ASSERT_NE(station.currentTray, nullptr);
    EXPECT_NE(station.currentTray, firstTray);
    // The waiting fifth cup goes into the new tray's first slot, which moves the index to 1.
    Step(1.0f);
    EXPECT_TRUE(station.cups.empty());
    EXPECT_EQ(station.currentTrayItemIndex, 1);
}

}  // namespace
