#include "shop/store_stall_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shop/shop_fixture.h"
#include "tutorial/tutorial_controller.h"

namespace {

using shop_testing::ShopFixture;

class StoreStallTest : public ShopFixture {
protected:
    // The base goes first because it boots the items that the tests take from the pool.
    void SetUp() override {
        ShopFixture::SetUp();
        TutorialController::EnableTutorial(TutorialStage::Done);
    }

    /// An opened rack with `slots` shelf slots and a trigger volume around it; shelf = searched node.
    StoreStallBehaviour& CreateRack(const platform::Vector3& position, int slots, bool opened = true) {
        platform::GameObject& object = engine().CreateGameObject("Rack");
        object.transform().SetPosition(position);
        auto& box = object.AddComponent<platform::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 4.0f, 4.0f};
        platform::GameObject& shelf = engine().CreateGameObject("Shelf", &object.transform());
        StoreStallBehaviour& rack = object.AddComponent<StoreStallBehaviour>();
        // Both container fields point at one node, so items of different types share one shelf and
        // a test can count them through either field.
        rack.storageContainer = rack.storageContainerTea = &shelf.transform();
        for (int i = 0; i < slots; ++i) {
            platform::GameObject& slot = engine().CreateGameObject("Slot", &object.transform());
            // Slot i sits at local x = i, so for a rack at the origin the third slot is at x = 2.
            // The slots hang under the rack and not under the shelf, which keeps the shelf's child
            // count equal to the number of items on it.
            slot.transform().SetLocalPosition({static_cast<float>(i), 1.0f, 0.0f});
            rack.positions.push_back(&slot.transform());
        }
        // One model for each of the levels 0, 1 and 2, enough for a rack with two upgrade prices.
        for (int i = 0; i < 3; ++i)
            rack.upModel.push_back(&engine().CreateGameObject("Model", &object.transform()));
        rack.isPermanentOpened = opened;
        rack.priceAmount = 40;
        // The zone keeps the racks in the order they are created. The unlocking tests depend on
        // this: the rack created next is the one expected to unlock next.
        zone.tableBehave.push_back(&rack);
        return rack;
    }

    /// Gives `player` items of the listed types, bottom first.
    void Load(shop_testing::ScriptedPlayer& player, std::initializer_list<Item::Type> types) {
        // Give appends to the end of the stack, so the last type listed ends up on top, where
        // TakeOut starts its search.
        for (Item::Type type : types) player.Give(type, MakeItem(type));
    }

    // The test framework builds a new fixture for each test, so the list of racks starts empty
    // every time.
    table_testing::StandInZone zone;
};

TEST_F(StoreStallTest, NeedsItemsWhileHoldingAtMostTwoThirds) {
    StoreStallBehaviour& rack = CreateRack({0, 0, 0}, 6);
    rack.Initialise(&zone, false);
    struct Case {
        int count;
        bool needs;
    };
    // With 6 slots the limit is 4 items: exactly two thirds still asks for more, 5 does not. The
    // count is set directly, without any items on the shelf, so the answer has to come from the
    // count alone.
    for (const Case& c : {Case{0, true}, Case{4, true}, Case{5, false}, Case{6, false}}) {
        rack.itemCount = c.count;
        EXPECT_EQ(rack.NeedItems(), c.needs) << c.count;
    }
    // It holds nothing, so an opened rack in its place would ask for items; only the closed state
    // explains the refusal.
    StoreStallBehaviour& closed = CreateRack({20, 0, 0}, 6, false);
    closed.Initialise(&zone, false);
    EXPECT_FALSE(closed.NeedItems()) << "an unopened rack wants nothing";
}

// The stack is duck, Pikachu, duck, Pikachu, duck from the bottom up. Three ducks must leave
// although two of them lie under a Pikachu, so the hand-over has to search by type and not just
// take the top item.
TEST_F(StoreStallTest, PlayerGivesOnlyTheRequestedTypeOneEveryTenthOfASecond) {
    StoreStallBehaviour& rack = CreateRack({0, 0, 0}, 6);
    rack.Initialise(&zone, false);
    auto& player = CreateShopPlayer(5);
    Load(player, {Item::Type::DuckToy, Item::Type::PikachuToy, Item::Type::DuckToy, Item::Type::PikachuToy,
                  Item::Type::DuckToy});

    MoveTo(player, {0, 0, 0});
    Step(0.5f);
    EXPECT_EQ(player.stack.items.size(), 5u) << "nobody asks: the rack accepts nothing";
    // The player leaves before the request is set and then walks in again, so the hand-over begins
    // with a fresh entry into the trigger.
    MoveTo(player, {500, 0, 500});
    Step(0.1f);

    rack.SetCurrentRequiredOrder(Item::Type::DuckToy);
    MoveTo(player, {0, 0, 0});
    Frames(2);
    EXPECT_EQ(player.stack.items.size(), 4u) << "the first goes at once";
    Step(0.1f);
    EXPECT_EQ(player.stack.items.size(), 3u);
    // Far longer than the third duck needs, so the two items left show that the hand-over stopped
    // by itself when the ducks ran out.
    Step(0.5f);
    ASSERT_EQ(player.stack.items.size(), 2u);
    for (const CarriedItem& kept : player.stack.items) EXPECT_EQ(kept.type, Item::Type::PikachuToy);
    EXPECT_EQ(rack.itemCount, 3);
    EXPECT_EQ(rack.storageContainerTea->childCount(), 3);
    // Arrived items sit on their slots, in order.
    EXPECT_FLOAT_EQ(rack.storageContainerTea->GetChild(2)->position().x, 2.0f);
}

TEST_F(StoreStallTest, FullRackKeepsThePlayersItems) {
    StoreStallBehaviour& rack = CreateRack({0, 0, 0}, 2);
    rack.Initialise(&zone, false);
    rack.SetCurrentRequiredOrder(Item::Type::DuckToy);
    auto& player = CreateShopPlayer(4);
    Load(player, {Item::Type::DuckToy, Item::Type::DuckToy, Item::Type::DuckToy, Item::Type::DuckToy});
    // Called directly while the player stands far away, so the trigger volume plays no part. At a
    // tenth of a second per item, the following second would be enough for all four ducks; only
    // the two slots limit the count.
    rack.PlaceOrderPlayer(&player);
    Step(1.0f);
    EXPECT_EQ(rack.itemCount, 2);
    EXPECT_EQ(player.stack.items.size(), 2u);
}

TEST_F(StoreStallTest, CustomersTakeTheTopmostItemOfTheirType) {
    StoreStallBehaviour& rack = CreateRack({0, 0, 0}, 6);
    rack.Initialise(&zone, false);
    auto& worker = CreateWorker("Worker", 3);
    worker.stack.items = {{Item::Type::DuckToy, MakeItem(Item::Type::DuckToy)},
                          {Item::Type::PikachuToy, MakeItem(Item::Type::PikachuToy)},
                          {Item::Type::DuckToy, MakeItem(Item::Type::DuckToy)}};
    // The worker gives from the top down, so its bottom duck lands last, on top of the shelf.
    platform::GameObject* lastDuck = worker.stack.items[0].object;
    // Order of arrival on the shelf: top duck, Pikachu, bottom duck. A search from the top of the
    // shelf therefore meets the worker's bottom duck first.
    rack.PlaceOrderWorker(&worker);
    Step(1.0f);
    ASSERT_EQ(rack.itemCount, 3);

    // A scripted customer, through the customers' side of the rack: asks, takes while the rack has its
    // type, lowers the count.
    ICustomerRack& customerSide = rack;
    customerSide.SetCurrentRequiredOrder(Item::Type::DuckToy);
    EXPECT_EQ(rack.currentRequiredOrder, Item::Type::DuckToy);
    int taken = 0;
    // Each round has to take the item off the shelf as well as lower the count, since the rack
    // looks for the type among the shelf's children. The count goes 3, 2, 1 and the loop ends with
    // the Pikachu still there.
    while (customerSide.HasRequiredOrder(Item::Type::DuckToy)) {
        platform::GameObject* item = customerSide.GetItem(Item::Type::DuckToy);
        if (taken == 0) {
            EXPECT_EQ(item, lastDuck);
        }
        item->transform().SetParent(nullptr, true);
        customerSide.ItemCount() = std::max(0, customerSide.ItemCount() - 1);
        ++taken;
    }
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(rack.itemCount, 1);
    EXPECT_FALSE(rack.HasRequiredOrder(Item::Type::BearToy));
    EXPECT_EQ(rack.GetItem(Item::Type::BearToy), nullptr);
    // Sets the count to zero by hand to reach the lower bound, although the Pikachu is still on
    // the shelf.
    rack.itemCount = 0;
    rack.OnItemTaken();
    EXPECT_EQ(rack.itemCount, 0) << "never below 0";
}

TEST_F(StoreStallTest, WorkersUnloadAnyTypeOneAtATimeAndSurplusGoesBackToThePool) {
    StoreStallBehaviour& rack = CreateRack({0, 0, 0}, 2);
    rack.Initialise(&zone, false);
    auto& first = CreateWorker("First", 3);
    auto& second = CreateWorker("Second", 1);
    for (Item::Type type : {Item::Type::DuckToy, Item::Type::PikachuToy, Item::Type::DuckToy})
        first.stack.items.push_back({type, MakeItem(type)});
    // The front of the list is the bottom of the stack. It is given last, when the first two items
    // have already filled both slots.
    platform::GameObject* surplus = first.stack.items.front().object;
    second.stack.items.push_back({Item::Type::DuckToy, MakeItem(Item::Type::DuckToy)});

    rack.PlaceOrderWorker(&first);
    // Asked while the first worker is still unloading, so the second is not served now and has to
    // try again later.
    rack.PlaceOrderWorker(&second);
    EXPECT_TRUE(rack.IsBusy());
    Step(1.0f);
    EXPECT_TRUE(first.stack.items.empty());
    EXPECT_EQ(first.foodCleared, 1);
    EXPECT_EQ(rack.itemCount, 2);
    EXPECT_FALSE(surplus->activeSelf()) << "the third item found the rack full";
    EXPECT_EQ(second.stack.items.size(), 1u) << "waits for its retry";
    // Nobody has taken anything from the rack, so the second worker also meets a full one. It
    // still ends with empty hands and one ClearFoodItems call, so a full rack does not hold a
    // worker up for good.
    Step(1.5f);
    EXPECT_TRUE(second.stack.items.empty());
    EXPECT_EQ(second.foodCleared, 1);
    EXPECT_FALSE(rack.IsBusy());
}

// Follows the level through 0, 1 and 2 with prices 10 and 20. The price shown is the one for the
// current level: 10 at level 0, 20 at level 1. PlaceCurrency only adds to the amount paid; the
// level rises when OnPurchaseCompleted is called.
TEST_F(StoreStallTest, UpgradesShowOneModelPerLevelAndAreSaved) {
    StoreStallBehaviour& rack = CreateRack({0, 0, 0}, 4);
    rack.upgradePrices = {10, 20};
    rack.Initialise(&zone, false);
    Step(0.6f);
    EXPECT_TRUE(rack.upModel[0]->activeSelf());
    EXPECT_FALSE(rack.upModel[1]->activeSelf());
    EXPECT_EQ(rack.UpgradePriceAmount(), 10);

    rack.PlaceCurrency(10);
    EXPECT_EQ(rack.UpgradePlacedCurrencyAmount(), 10);
    EXPECT_EQ(rack.PlacedCurrencyAmount(), 0) << "an opened rack pays its upgrade";
    rack.OnPurchaseCompleted();
    EXPECT_EQ(rack.upgradeLevel, 1);
    EXPECT_EQ(rack.UpgradePlacedCurrencyAmount(), 0);
    EXPECT_FALSE(rack.upModel[0]->activeSelf());
    EXPECT_TRUE(rack.upModel[1]->activeSelf());
    EXPECT_EQ(rack.UpgradePriceAmount(), 20);

    rack.PlaceCurrency(20);
    rack.OnPurchaseCompleted();
    EXPECT_EQ(rack.upgradeLevel, 2);
    EXPECT_TRUE(rack.upModel[2]->activeSelf());
    EXPECT_EQ(rack.UpgradePlacedCurrencyAmount(), 20) << "no price left: nothing resets for a next pad";

    const TableSaveData saved = rack.Save();
    EXPECT_EQ(saved.upgradeLevel, 2);
    EXPECT_EQ(saved.upgradePlacedCurrencyAmount, 20);
    // Created closed and at the default level, so the level 2 model can only come from the saved
    // data. Load runs before Initialise, as the state has to be there when the rack sets itself
    // up.
    StoreStallBehaviour& restored = CreateRack({20, 0, 0}, 4, false);
    restored.Load(saved);
    restored.Initialise(&zone, false);
    Step(0.6f);
    EXPECT_TRUE(restored.upModel[2]->activeSelf());
    EXPECT_FALSE(restored.upModel[0]->activeSelf());
}

// The dispenser is not registered with the zone, so the rack's own link is the only thing here
// that can open it.
TEST_F(StoreStallTest, OpeningOpensItsDispenserAndUnlocksTheNextObject) {
    StoreStallBehaviour& rack = CreateRack({0, 0, 0}, 4, false);
    StoreStallBehaviour& next = CreateRack({20, 0, 0}, 4, false);
    DispenserBuilding& dispenser = CreateDispenser({0, 0, 10}, 2, false);
    rack.dispenser = &dispenser;
    zone.InitialiseTables();
    EXPECT_FALSE(next.IsUnlocked());
    rack.OnPurchaseCompleted();
    EXPECT_TRUE(rack.IsOpened());
    EXPECT_EQ(zone.unlockableTables, 1);
    Step(0.5f);
    EXPECT_TRUE(dispenser.IsOpened()) << "opens when the rack's model has grown";
    EXPECT_FALSE(next.IsUnlocked());
    // Together with the half second before, 1.6 s have passed since the purchase, just over the
    // 1.5 s delay.
    Step(1.1f);
    EXPECT_TRUE(next.IsUnlocked()) << "1.5 s after opening";
    // Leaves the newly opened dispenser time to fill both of its spawn points.
    Step(2.5f);
    EXPECT_EQ(dispenser.CupsAvailable().size(), 2u);
}

// A shop made of racks alone still offers the next zone: the rack that takes the shop past its
// share unlocks the next zone's pad, once.
TEST_F(StoreStallTest, TheRackThatPassesTheZonesShareUnlocksTheNextZonesPadOnce) {
    zone.SetCases(2);
    std::vector<StoreStallBehaviour*> racks;
    // The racks stand 20 apart and their triggers are 4 wide, so the volumes do not overlap.
    for (int i = 0; i < 5; ++i) racks.push_back(&CreateRack({20.0f * static_cast<float>(i), 0, 0}, 4, false));
    zone.InitialiseTables();
    const int unlocksAfter[] = {0, 1, 1, 1, 1};  // 1 of 5 is 20 %, 2 of 5 is 40 % > 35 %
    for (int i = 0; i < 5; ++i) {
        racks[static_cast<std::size_t>(i)]->OnPurchaseCompleted();
        // Waits out the 1.5 s unlocking delay before the count is read. From the second rack on
        // the share stays above the limit, so a count that stays at 1 proves that the unlock is
        // not repeated.
        Step(1.6f);
        EXPECT_EQ(zone.caseUnlocks[1], unlocksAfter[i]) << i + 1 << " racks open";
    }
    EXPECT_EQ(zone.caseUnlocks[0], 0) << "the shop's own case is not the next zone's";
}

}  // namespace
