/*
 * Follows a dispenser from its purchase through its timed refills to handing items to players and
 * workers, and on to its saved record. Most tests fill it first, then either put a player into its
 * zone or call PickItem for a worker, and step the engine to let the transfer run. Refills go on
 * by the clock from Initialise, so a longer step can bring in new stock and change the expected
 * counts. The tutorial stage and the recorded texts are static, which is why tests set the stage
 * themselves where it matters.
 */
#include "shop/dispenser_building.h"

#include <gtest/gtest.h>

#include "core/save/serializer.h"
#include "shop/shop_fixture.h"
#include "tutorial/tutorial_controller.h"

namespace {

using shop_testing::ShopFixture;

class DispenserTest : public ShopFixture {
protected:
    /// Opens `dispenser` at level start and runs the first refill.
    void StartFilled(DispenserBuilding& dispenser) {
        dispenser.Initialise(&zone, false);
        // The first check comes at 2 s and items follow 0.02 s apart, so even six of them are out
        // by about 2.12 s.
        Step(2.2f);
    }
    table_testing::StandInZone zone;
};

// The cycle is a wait of 2 s, the fill, and a rest of 13 s. The steps are cut so that each check
// falls just before or just after one of these moments.
TEST_F(DispenserTest, RefillsEveryFifteenSecondsToOneItemPerSpawnPoint) {
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 6);
    dispenser.Initialise(&zone, false);
    Step(1.95f);
    EXPECT_TRUE(dispenser.CupsAvailable().empty()) << "the first check comes after 2 s";
    Step(0.2f);  // 2.15 s: six items 0.02 s apart, whatever the frame length
    ASSERT_EQ(dispenser.CupsAvailable().size(), 6u);
    // Items lie on their own spawn points, the newest on the highest.
    EXPECT_FLOAT_EQ(dispenser.CupsAvailable().back()->transform().position().y, 2.5f);

    // RemoveCup gives a false result once nothing is left, which ends the loop with the dispenser
    // empty.
    while (dispenser.RemoveCup()) {
    }
    Step(12.0f);  // 14.15 s: still resting
    EXPECT_TRUE(dispenser.CupsAvailable().empty());
    // The first fill ended near 2.12 s. Adding 13 s and 2 s gives 17.12 s, and six items take
    // another 0.12 s, so the refill is done near 17.24 s.
    Step(3.2f);  // 17.35 s: the next check (13 s rest after the fill, then 2 s) refilled
    EXPECT_EQ(dispenser.CupsAvailable().size(), 6u);
}

// The dispenser holds six and the player can carry three, so the player's capacity ends the
// transfer and half the stock remains.
TEST_F(DispenserTest, PlayerInTheZoneTakesNewestItemsUpToCapacityThenSeesMax) {
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 6);
    StartFilled(dispenser);
    platform::GameObject* newest = dispenser.CupsAvailable().back();
    auto& player = CreateShopPlayer(3);
    MoveTo(player, {0, 0, 0});
    Step(0.1f);
    EXPECT_TRUE(player.IsPickingItem());
    Step(1.0f);
    ASSERT_EQ(player.stack.items.size(), 3u);
    // The newest item must be the first on the player's stack: the dispenser gives from the back
    // of its list.
    EXPECT_EQ(player.stack.items.front().object, newest);
    EXPECT_EQ(dispenser.CupsAvailable().size(), 3u);
    EXPECT_GE(player.maxTexts, 1);
    EXPECT_EQ(platform::AudioController::PlayCount("itemPickUpSound"), 3);
}

TEST_F(DispenserTest, AFullDispenserShowsItsOwnMaxUntilAnItemIsTaken) {
    // The recorder must be running before the dispenser fills up, since the sign appears at that
    // moment.
    BootFloatingTexts();
    DispenserBuilding& dispenser = CreateDispenser({4, 0, 0}, 3);
    StartFilled(dispenser);
    using shop_testing::RecordedText;
    ASSERT_EQ(RecordedText::shown.size(), 1u) << "every spawn point holds an item";
    // This is a copy, so it stays usable when the next refill adds a second entry to the list.
    const RecordedText::Shown sign = RecordedText::shown[0];
    EXPECT_EQ(sign.text, "MAX");
    EXPECT_TRUE(sign.stays);
    // The dispenser stands at (4, 0, 0), so the sign hangs 9 above it and 1 towards negative z.
    EXPECT_EQ(sign.position, platform::Vector3(4, 9, -1));
    Step(3.0f);
    EXPECT_TRUE(sign.sign->gameObject().activeSelf()) << "it stays up while the dispenser is full";
    EXPECT_EQ(dispenser.maxText, sign.sign);

    auto& worker = CreateWorker("Worker", 1);
    dispenser.PickItem(&worker, &worker);
    EXPECT_FALSE(sign.sign->gameObject().activeSelf()) << "taking an item takes the sign down";
    EXPECT_EQ(dispenser.maxText, nullptr);
    // About 5.2 s have passed when the item is taken, and the next refill is due shortly after 17
    // s. This step reaches 20.2 s and covers it.
    Step(15.0f);
    ASSERT_EQ(dispenser.CupsAvailable().size(), 3u);
    ASSERT_EQ(RecordedText::shown.size(), 2u) << "full again after the next refill";
    EXPECT_TRUE(dispenser.maxText->gameObject().activeSelf());

    dispenser.gameObject().SetActive(false);
    EXPECT_FALSE(RecordedText::shown[1].sign->gameObject().activeSelf())
        << "nor does it outlive its dispenser";
}

// The last case is the control: with the tutorial done and no trash, the same setup hands over two
// items, the player's capacity. The zeros in the other cases therefore come from the stage or the
// trash.
TEST_F(DispenserTest, NothingIsHandedOverInTutorialDispenserStagesOrWhileCarryingTrash) {
    struct Case {
        TutorialStage stage;
        bool trash;
        std::size_t expected;
    };
    for (const Case& c : {Case{TutorialStage::OpenFirstDispenser, false, 0u},
                          Case{TutorialStage::OpenSelfSerivceCounter, false, 0u},
                          Case{TutorialStage::Done, true, 0u}, Case{TutorialStage::Done, false, 2u}}) {
        TutorialController::EnableTutorial(c.stage);
        DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 4);
        StartFilled(dispenser);
        auto& player = CreateShopPlayer(2);
        player.stack.carryingTrash = c.trash;
        MoveTo(player, {0, 0, 0});
        Step(1.0f);
        EXPECT_EQ(player.stack.items.size(), c.expected)
            << TutorialStageName(c.stage) << " trash " << c.trash;
        // Each case uses the same spot, so both objects must be gone, with frames to let that
        // happen, before the next pair is created.
        engine().Destroy(dispenser.gameObject());
        engine().Destroy(player.gameObject());
        Frames(2);
    }
}

// Locking comes after the fill, so there is stock to take and only the lock can keep the player's
// hands empty.
TEST_F(DispenserTest, LockedDispenserIgnoresThePlayer) {
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 4);
    StartFilled(dispenser);
    dispenser.Lock();
    auto& player = CreateShopPlayer(2);
    MoveTo(player, {0, 0, 0});
    Step(1.0f);
    EXPECT_TRUE(player.stack.items.empty());
}

// Three items meet two workers with room for two each. The first fills up and leaves; the second
// finds one item and leaves with that instead of waiting for the next refill.
TEST_F(DispenserTest, WorkersLoadOneAtATimeAndLeaveWhenFullOrEmpty) {
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 3);
    StartFilled(dispenser);
    auto& first = CreateWorker("First", 2);
    auto& second = CreateWorker("Second", 2);
    dispenser.PickItem(&first, &first);
    // The dispenser is taken by the first worker, so this request fails for now and is tried again
    // after 2 s.
    dispenser.PickItem(&second, &second);
    EXPECT_EQ(dispenser.workerPlacing, &first);
    Step(1.0f);
    EXPECT_EQ(first.stack.items.size(), 2u);
    EXPECT_EQ(first.deliveringSwitches, 1) << "full: goes delivering and frees the dispenser";
    EXPECT_EQ(dispenser.workerPlacing, nullptr);
    EXPECT_TRUE(second.stack.items.empty()) << "waits for its 2 s retry";
    Step(1.5f);
    EXPECT_EQ(second.stack.items.size(), 1u) << "takes the one item left";
    EXPECT_EQ(second.deliveringSwitches, 1) << "then leaves with what it has";
    EXPECT_GE(second.stops, 2);
}

// A refused hand-over must neither lose the item nor hold the dispenser: the stock stays at two,
// the worker is sent off and the loading place is free again.
TEST_F(DispenserTest, FailedWorkerHandOverKeepsTheItem) {
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 2);
    StartFilled(dispenser);
    auto& worker = CreateWorker("Worker");
    worker.refuseHandOver = true;
    dispenser.PickItem(&worker, &worker);
    EXPECT_EQ(dispenser.CupsAvailable().size(), 2u);
    EXPECT_EQ(worker.deliveringSwitches, 1);
    EXPECT_EQ(dispenser.workerPlacing, nullptr);
}

TEST_F(DispenserTest, BuyingOpensAndStartsProductionAndTheRecordRoundTrips) {
    TutorialController::EnableTutorial(TutorialStage::Done);
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 0}, 2, false);
    dispenser.Initialise(&zone, true);
    EXPECT_FALSE(dispenser.gameObject().activeSelf());
    ASSERT_NE(dispenser.GetPurchaseAreaBehaviour(), nullptr);
    dispenser.PlaceCurrency(10);
    // The label shows what is still owed, so 10 placed out of a price of 30 leaves 20.
    EXPECT_EQ(AmountText(*dispenser.GetPurchaseAreaBehaviour()), "20");
    // Completion is called directly with only 10 placed, which is why the record below still
    // carries 10 and not the full price.
    dispenser.OnPurchaseCompleted();
    EXPECT_TRUE(dispenser.IsOpened());
    EXPECT_TRUE(dispenser.gameObject().activeSelf());
    Step(2.5f);
    EXPECT_EQ(dispenser.CupsAvailable().size(), 2u);
    EXPECT_TRUE(dispenser.IsUnlocked());

    DispenserBuilding::SaveData saved = dispenser.SaveRecord();
    // The upgrade values are written into the record by hand. They differ from zero, so a field
    // lost in the round trip would show.
    saved.upgradeLevel = 2;
    saved.upgradePlacedCurrencyAmount = 7;
    std::string reason;
    DispenserBuilding::SaveData read;
    ASSERT_TRUE(
        Velmora::Serializer::Decode(Velmora::Serializer::Encode(saved, Velmora::SerializeType::Binary),
                                    Velmora::SerializeType::Binary, read, reason))
        << reason;
    DispenserBuilding& restored = CreateDispenser({10, 0, 0}, 2, false);
    restored.Load(read);
    EXPECT_EQ(read.itemType, Item::Type::DuckToy);
    EXPECT_TRUE(restored.IsOpened());
    EXPECT_EQ(restored.PlacedCurrencyAmount(), 10);
    EXPECT_EQ(restored.UpgradeLevel(), 2);
    EXPECT_EQ(restored.UpgradePlacedCurrencyAmount(), 7);
    // The capacities must be set before Initialise, which picks the entry for the loaded level:
    // level 2 is index 2, so the maximum becomes 12.
    restored.upgradeCapacity = {8, 10, 12};
    restored.Initialise(&zone, false);
    EXPECT_EQ(restored.maxCups, 12);
    EXPECT_FLOAT_EQ(restored.cupSpawnDelay, 1.4f);
    EXPECT_TRUE(restored.CupsAvailable().empty()) << "the stock is not saved";
}

}  // namespace
