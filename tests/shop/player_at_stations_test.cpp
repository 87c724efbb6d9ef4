// The real player character at the stations: loading at a dispenser through its interaction zone and
// stocking a rack that a customer asks from.

#include <gtest/gtest.h>

#include "player/player_behavior.h"
#include "shop/shop_fixture.h"
#include "shop/store_stall_behaviour.h"
#include "tutorial/tutorial_controller.h"

namespace {

class PlayerAtStationsTest : public shop_testing::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        TutorialController::EnableTutorial(TutorialStage::Done);
        platform::GameObject& object = engine().CreateGameObject("Player");
        object.SetTag("Player");
        object.transform().SetPosition({500, 0, 500});
        object.AddComponent<platform::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
        player = &object.AddComponent<PlayerBehavior>();
        player->Initialise(false, 0);
        player->maxItemsAmount = 3;
    }
    PlayerBehavior* player = nullptr;
    table_testing::StandInZone zone;
};

TEST_F(PlayerAtStationsTest, LoadsExactlyItsCapacityAtADispenserAndStocksTheAskingRack) {
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 6);
    dispenser.Initialise(&zone, false);
    Step(2.3f);
    ASSERT_EQ(dispenser.CupsAvailable().size(), 6u);

    MoveTo(*player, {0, 0, 0});
    Step(1.5f);
    EXPECT_EQ(player->CarryingItemsAmount(), 3) << "the pick chain stops at the capacity";
    EXPECT_EQ(dispenser.CupsAvailable().size(), 3u);

    platform::GameObject& rackObject = engine().CreateGameObject("Rack");
    rackObject.transform().SetPosition({30, 0, 0});
    auto& box = rackObject.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {4.0f, 4.0f, 4.0f};
    platform::GameObject& shelf = engine().CreateGameObject("Shelf", &rackObject.transform());
    auto& rack = rackObject.AddComponent<StoreStallBehaviour>();
    rack.storageContainer = rack.storageContainerTea = &shelf.transform();
    for (int i = 0; i < 4; ++i)
        rack.positions.push_back(&engine().CreateGameObject("Slot", &rackObject.transform()).transform());
    rack.isPermanentOpened = true;
    rack.Initialise(&zone, false);
    rack.SetCurrentRequiredOrder(Item::Type::DuckToy);

    MoveTo(*player, {30, 0, 0});
    Step(1.0f);
    EXPECT_EQ(player->CarryingItemsAmount(), 0);
    EXPECT_EQ(rack.itemCount, 3);
    EXPECT_TRUE(rack.HasRequiredOrder(Item::Type::DuckToy));
}

}  // namespace
