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
        // Needed for any loading at all, since a dispenser hands out nothing during the tutorial's
        // dispenser stages.
        TutorialController::EnableTutorial(TutorialStage::Done);
        BootFloatingTexts();
        player = &CreateRealPlayer(3);
    }
    /// The signs shown over the player (they pop up and go by themselves).
    static std::vector<shop_testing::RecordedText::Shown> PlayerSigns() {
        // Asks for the signs that do not stay. A full dispenser puts up a lasting MAX sign of its
        // own, which would otherwise be counted with the player's.
        return shop_testing::RecordedText::Signs(false);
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
    int frames = 0;
    // Goes frame by frame so that a sign shown too early is caught in the very frame it appears.
    // The limit of 120 frames ends the loop if loading stalls.
    for (; frames < 120 && player->CarryingItemsAmount() < 3; ++frames) {
        ASSERT_TRUE(PlayerSigns().empty()) << "no sign while there is room";
        Frames(1);
    }
    EXPECT_LE(frames, 30) << "one item per 0.1 s flight, one after the other";
    ASSERT_EQ(PlayerSigns().size(), 1u) << "the third arrival fills the hands";
    EXPECT_EQ(PlayerSigns()[0].text, "MAX");
    EXPECT_EQ(PlayerSigns()[0].position, player->transform().position() + platform::Vector3(0, 9, -1));
    // Another second in the zone, long enough for several more 0.1 s flights, must bring no fourth
    // item.
    Step(1.0f);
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
    // Four slots for three items, so space on the rack does not limit the hand-over.
    for (int i = 0; i < 4; ++i)
        rack.positions.push_back(&engine().CreateGameObject("Slot", &rackObject.transform()).transform());
    rack.isPermanentOpened = true;
    rack.Initialise(&zone, false);
    // The request is set before the player arrives, so the rack is already asking for the toys
    // when its trigger is entered.
    rack.SetCurrentRequiredOrder(Item::Type::DuckToy);

    MoveTo(*player, {30, 0, 0});
    Step(1.0f);
    EXPECT_EQ(player->CarryingItemsAmount(), 0);
    EXPECT_EQ(rack.itemCount, 3);
    EXPECT_TRUE(rack.HasRequiredOrder(Item::Type::DuckToy));
}

// Measures the pace of the signs from the first one, with the player left standing in the zone.
TEST_F(PlayerAtStationsTest, FullHandsStandingAtADispenserSeeOneMaxPerSecond) {
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 6);
    dispenser.Initialise(&zone, false);
    Step(2.3f);
    MoveTo(*player, {0, 0, 0});
    // Stops at the first sign, which makes that moment the zero point for the steps below: still
    // one sign at 0.95 s, two at 1.05 s, and no third by 1.85 s.
    for (int frame = 0; frame < 60 && PlayerSigns().empty(); ++frame) Frames(1);
    ASSERT_EQ(PlayerSigns().size(), 1u);
    ASSERT_EQ(player->CarryingItemsAmount(), 3);
    // The zone reports the full-handed player every physics step; the signs keep their own pace.
    Step(0.95f);
    EXPECT_EQ(PlayerSigns().size(), 1u);
    Step(0.1f);
    EXPECT_EQ(PlayerSigns().size(), 2u);
    Step(0.8f);
    EXPECT_EQ(PlayerSigns().size(), 2u);
    // Calls the static entry point directly, to show that the one-second limit lies in the sign
    // itself and not in the zone's reports.
    PlayerBehavior::SpawnMaxText();
    EXPECT_EQ(PlayerSigns().size(), 2u) << "a direct request within the second shows nothing either";
}

}  // namespace
