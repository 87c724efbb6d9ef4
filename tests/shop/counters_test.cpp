// The stations around the cash desk: the takeaway counter with its cashier post, the trash bin, the
// self-service counter and the drive-thru.

#include <gtest/gtest.h>

#include "economy/money_stack_behaviour.h"
#include "platform/audio/haptics.h"
#include "platform/ui/image.h"
#include "shop/drive_thru_counter_behaviour.h"
#include "shop/drive_thru_counter_stack_behaviour.h"
#include "shop/product_counter.h"
#include "shop/shop_fixture.h"
#include "shop/takeaway_counter_behaviour.h"
#include "shop/trash_bin_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/waiting_indicator_behaviour.h"
#include "tutorial/tutorial_controller.h"

namespace {

using platform::Vector3;
using shop_testing::ShopFixture;

// The cube is a trigger, so objects can enter it and be noticed without being pushed out. A larger
// size widens the area in which a player counts as being at the object.
platform::BoxCollider& AddTrigger(platform::GameObject& object, float size = 4.0f) {
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {size, size, size};
    return box;
}

// Every test starts with the tutorial done, because a running tutorial keeps the cashier's pad
// locked. Counters are built but not initialised here, so that a test can first load a record or
// change the tutorial stage.
class CountersTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The stage is set through a static call and not on an object, so it holds for whatever
        // the test creates later. A test that needs another stage sets it again before it creates
        // its counter.
        TutorialController::EnableTutorial(TutorialStage::Done);
    }

    /// An opened counter with a money pile, a cashier post at (0, 0, 10) and its hireable cashier.
    TakeawayCounterBehaviour& CreateCounter(bool opened = true) {
        // The references between counter, shelf, pile, post and worker are wired by hand, and this
        // must be complete before the test calls Initialise.
        platform::GameObject& object = engine().CreateGameObject("Counter");
        platform::GameObject& shelf = engine().CreateGameObject("Shelf", &object.transform());
        platform::GameObject& pile = engine().CreateGameObject("Pile");
        // The pile lies 40 units from the post at z = 10, so a player who mans the till is not
        // standing at the money as well.
        pile.transform().SetPosition({0, 0, -30});
        auto& counter = object.AddComponent<TakeawayCounterBehaviour>();
        counter.storageContainerTea = &shelf.transform();
        counter.moneyStackBehaviour = &pile.AddComponent<MoneyStackBehaviour>();
        counter.isPermanentOpened = opened;
        counter.priceAmount = 50;

        platform::GameObject& post = engine().CreateGameObject("CashierPost");
        post.transform().SetPosition({0, 0, 10});
        // At size 2 around z = 10 the post's trigger stays well clear of the hire spot at z = 20
        // and the counter at the origin.
        AddTrigger(post, 2.0f);
        Cashier& cashier = post.AddComponent<Cashier>();
        platform::GameObject& hire = engine().CreateGameObject("CashierWorker");
        hire.transform().SetPosition({0, 0, 20});
        platform::GameObject& model = engine().CreateGameObject("Model", &hire.transform());
        platform::GameObject& border = engine().CreateGameObject("Border", &post.transform());
        auto& worker = hire.AddComponent<CashierWorkerBehaviour>();
        worker.graphicsObject = &model;
        worker.borderImage = &border.AddComponent<platform::Image>();
        // Tests hire the cashier by placing exactly this amount and then calling
        // OnPurchaseCompleted themselves.
        worker.priceAmount = 25;
        cashier.cashierWorker = &worker;
        // The counter and the post must point to the same worker. Hiring it then mans the till and
        // also governs the border that the post colours.
        counter.cashier = &cashier;
        counter.cashierWorker = &worker;
        return counter;
    }

    // The collider lets the post's trigger notice the customer, while the tag marks it as a
    // visitor. It can therefore occupy the post without manning the till.
    platform::GameObject& CreateCustomer(const Vector3& position) {
        platform::GameObject& customer = engine().CreateGameObject("Customer");
        customer.SetTag("Visitor");
        customer.transform().SetPosition(position);
        customer.AddComponent<platform::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
        return customer;
    }

    /// A scripted customer at the head of the cash queue: pays its bill once the till is manned.
    static bool TryPay(TakeawayCounterBehaviour& counter, int reward, float multiplier) {
        // An unmanned till leaves the bill unpaid and the pile unchanged; the return value tells
        // the test which of the two happened.
        if (!counter.IsTillManned()) return false;
        counter.PayBill(reward, multiplier);
        return true;
    }

    // Counters receive the address of this zone in Initialise, so it belongs to the fixture and
    // lives through all the steps of a test.
    table_testing::StandInZone zone;
};

TEST(TakeawayCounterPayment, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int reward;
        float multiplier;
        int paid;
    };
    for (const Case& c : {Case{5, 1.5f, 8}, Case{5, 1.3f, 6}, Case{3, 0.5f, 2}, Case{10, 1.25f, 12},
                          Case{7, 1.0f, 7}, Case{9, 1.1f, 10}})
        EXPECT_EQ(TakeawayCounterBehaviour::CustomerPayment(c.reward, c.multiplier), c.paid)
            << c.reward << " x " << c.multiplier;
}

// The same till is tried in three states: empty, manned by the player, and manned by a hired
// cashier after the player has left. The pile adds up over all of them, so the later totals
// include the earlier payment.
TEST_F(CountersTest, CustomersPayIntoThePileOnlyWhileThePostIsManned) {
    TakeawayCounterBehaviour& counter = CreateCounter();
    counter.Initialise(&zone, false);
    auto& player = CreateShopPlayer();
    Step(0.1f);
    EXPECT_FALSE(TryPay(counter, 10, 1.25f)) << "nobody at the till";

    // Moving alone changes nothing for the post; the step after it lets the trigger notice the
    // player.
    MoveTo(player, {0, 0, 10});
    Step(0.1f);
    ASSERT_TRUE(counter.IsTillManned());
    EXPECT_TRUE(TryPay(counter, 10, 1.25f));
    // 10 x 1.25 is 12.5, which rounds to the even 12. The refused attempt before it added nothing.
    EXPECT_EQ(counter.moneyStackBehaviour->CollectedMoney(), 12);
    EXPECT_EQ(counter.MoneyStackAmount(), 12) << "saved with the counter";

    MoveTo(player, {500, 0, 500});
    Step(0.1f);
    EXPECT_FALSE(counter.IsTillManned());
    // The worker is paid its full price of 25 and the completion is reported by hand. The till
    // counts as manned at once, with no step in between.
    counter.cashierWorker->PlaceCurrency(25);
    counter.cashierWorker->OnPurchaseCompleted();
    EXPECT_TRUE(counter.IsTillManned()) << "a hired cashier serves without the player";
    EXPECT_TRUE(TryPay(counter, 5, 1.5f));
    // The 12 from before plus 8 for 5 x 1.5 = 7.5, rounded to the even neighbour.
    EXPECT_EQ(counter.moneyStackBehaviour->CollectedMoney(), 20);
}

// Two visits are compared: the player alone turns the border active, but the player arriving after
// a customer does not. Being inside the post is thus not enough; the object that entered first
// counts.
TEST_F(CountersTest, TheFirstObjectInThePostDecidesItsBorder) {
    TakeawayCounterBehaviour& counter = CreateCounter();
    counter.Initialise(&zone, false);
    platform::Image& border = *counter.cashierWorker->borderImage;
    auto& player = CreateShopPlayer();
    MoveTo(player, {0, 0, 10});
    Step(0.1f);
    EXPECT_EQ(border.color, CashierWorkerBehaviour::BORDER_ACTIVE);
    MoveTo(player, {500, 0, 500});
    Step(0.1f);
    EXPECT_EQ(border.color, CashierWorkerBehaviour::BORDER_IDLE);

    // The customer gets a step of its own before the player moves in. Without it both would enter
    // in the same step and the test would not fix who came first.
    CreateCustomer({0, 0, 10});
    Step(0.1f);
    MoveTo(player, {0, 0, 10});
    Step(0.1f);
    EXPECT_FALSE(counter.cashier->IsCashierPresent()) << "the customer came in first";
    EXPECT_EQ(border.color, CashierWorkerBehaviour::BORDER_IDLE);
}

TEST_F(CountersTest, CashierIsHiredOnceAndTheCounterRemembersIt) {
    TakeawayCounterBehaviour& counter = CreateCounter();
    counter.Initialise(&zone, false);
    CashierWorkerBehaviour& cashier = *counter.cashierWorker;
    // A pad exists as long as the cashier is not hired; the restored counter further down shows
    // the opposite case.
    ASSERT_NE(cashier.purchaseAreaBehaviour, nullptr);
    EXPECT_FALSE(cashier.graphicsObject->activeSelf());
    // Pulses are counted in static records, so earlier ones are dropped to make the count below
    // belong to this hire alone.
    platform::Haptics::ClearRecords();
    cashier.PlaceCurrency(25);
    cashier.OnPurchaseCompleted();
    // The repeated call must have no effect: one pulse is expected for two completions. The 5
    // placed afterwards must not raise the 25 to 30 either.
    cashier.OnPurchaseCompleted();
    cashier.PlaceCurrency(5);
    EXPECT_EQ(cashier.PlacedCurrencyAmount(), 25) << "payments after hiring are ignored";
    EXPECT_EQ(platform::Haptics::PulseCount(), 1);
    EXPECT_TRUE(cashier.graphicsObject->activeSelf());
    EXPECT_TRUE(counter.IsCashierOpened());
    // Half a second is enough for the model to reach its full scale of 1 after it is switched on.
    Step(0.5f);
    EXPECT_EQ(cashier.graphicsObject->transform().localScale(), Vector3(1.0f));

    // The hire is kept in two records, the counter's and the cashier's own, and both have to say
    // that the cashier is there.
    const TableSaveData record = counter.Save();
    EXPECT_TRUE(record.isCashierOpened);
    EXPECT_TRUE(cashier.Save().isOpened);
    // The new counter starts closed, so its state comes from the records. They are loaded before
    // Initialise, and a cashier already hired by then gets no pad. No player exists in this test,
    // so only the hired cashier can man the till.
    TakeawayCounterBehaviour& restored = CreateCounter(false);
    restored.Load(record);
    restored.cashierWorker->Load(cashier.Save());
    restored.Initialise(&zone, false);
    EXPECT_TRUE(restored.IsTillManned());
    EXPECT_EQ(restored.cashierWorker->purchaseAreaBehaviour, nullptr) << "no pad for a hired cashier";
}

// The pad is still created during the tutorial, but it is blocked, so code that looks for it finds
// an object and not null.
TEST_F(CountersTest, CashierPadIsLockedWhileTheTutorialRuns) {
    TutorialController::EnableTutorial(TutorialStage::PickFirstItem);
    TakeawayCounterBehaviour& counter = CreateCounter();
    counter.Initialise(&zone, false);
    EXPECT_FALSE(counter.cashierWorker->IsUnlocked());
    ASSERT_NE(counter.cashierWorker->purchaseAreaBehaviour, nullptr);
    EXPECT_TRUE(counter.cashierWorker->purchaseAreaBehaviour->IsBlocked());
}

// The first player stays in the bin's trigger without trash and must leave no drop behind. The
// second has both the carrying flag and a trash item, and its drop must aim at the bin's inner
// container, not at the bin itself.
TEST_F(CountersTest, TrashGoesToTheBinAndAPlayerWithoutTrashIsIgnored) {
    platform::GameObject& bin = engine().CreateGameObject("Bin");
    AddTrigger(bin);
    platform::GameObject& inside = engine().CreateGameObject("Inside", &bin.transform());
    bin.AddComponent<TrashBinBehaviour>().container = &inside.transform();
    auto& clean = CreateShopPlayer();
    MoveTo(clean, {0, 0, 0});
    Step(0.1f);
    EXPECT_EQ(clean.dropped, nullptr);

    auto& dirty = CreateShopPlayer();
    dirty.stack.carryingTrash = true;
    dirty.Give(Item::Type::Trash, MakeItem(Item::Type::Trash));
    MoveTo(dirty, {0, 0, 0});
    Step(0.1f);
    EXPECT_EQ(dirty.dropped, &inside.transform());
}

// The toy sits between the sets on purpose. It must stay with the player without keeping the sets
// above or below it from being taken.
TEST_F(CountersTest, DriveThruTakesTeaAndCoffeeSetsOntoTheirStacks) {
    platform::GameObject& object = engine().CreateGameObject("DriveThru");
    AddTrigger(object);
    auto& counter = object.AddComponent<DriveThruCounterBehaviour>();
    counter.driveThruCounterStackBehaviourTea =
        &engine().CreateGameObject("Tea", &object.transform()).AddComponent<DriveThruCounterStackBehaviour>();
    counter.driveThruCounterStackBehaviourCoffee = &engine()
                                                        .CreateGameObject("Coffee", &object.transform())
                                                        .AddComponent<DriveThruCounterStackBehaviour>();
    auto& player = CreateShopPlayer(4);
    for (Item::Type type :
         {Item::Type::TeaSet, Item::Type::DuckToy, Item::Type::CoffeeSet, Item::Type::TeaSet})
        player.Give(type, MakeItem(type));
    MoveTo(player, {0, 0, 0});
    // All three sets have left the player and arrived within these 0.7 s, which leaves the toy as
    // the only item.
    Step(0.7f);
    ASSERT_EQ(player.stack.items.size(), 1u);
    EXPECT_EQ(player.stack.items[0].type, Item::Type::DuckToy);
    EXPECT_EQ(counter.driveThruCounterStackBehaviourTea->Count(), 2);
    EXPECT_EQ(counter.driveThruCounterStackBehaviourCoffee->Count(), 1);
    // Arrived sets stand one on another.
    EXPECT_FLOAT_EQ(counter.driveThruCounterStackBehaviourTea->transform().GetChild(1)->localPosition().y,
                    0.5f);

    // Asking is not a pure query: when the counter has the wanted type, it also remembers it as
    // the current order.
    EXPECT_TRUE(counter.HasRequiredOrder(Item::Type::CoffeeSet));
    EXPECT_EQ(counter.currentRequiredOrder, Item::Type::CoffeeSet);
    EXPECT_FALSE(counter.HasRequiredOrder(Item::Type::DuckToy));
    // A type without a stack here gives null, so a caller has to check the result before using it.
    EXPECT_EQ(counter.GetItem(Item::Type::DuckToy), nullptr);
    EXPECT_NE(counter.GetItem(Item::Type::TeaSet), nullptr);
}

class ProductCounterTest : public CountersTest {
protected:
    // The trigger and the zone behaviour sit on a child object, and the counter only refers to
    // them. The sign for waiting is a second child.
    ProductCounter& CreateProductCounter() {
        platform::GameObject& object = engine().CreateGameObject("SelfService");
        object.transform().SetPosition({0, 0, 0});
        platform::GameObject& zoneObject = engine().CreateGameObject("Zone", &object.transform());
        AddTrigger(zoneObject);
        platform::GameObject& sign = engine().CreateGameObject("Sign", &object.transform());
        auto& counter = object.AddComponent<ProductCounter>();
        counter.interactableZoneBehaviour = &zoneObject.AddComponent<InteractableZoneBehaviour>();
        counter.waitingIndicatorBehaviour = &WaitingIndicatorBehaviour::Build(sign);
        // This is only the starting point. The counter raises it with each item placed, so it also
        // shows where the next one will go.
        counter.cupSpawnPosition = {0, 1, 0};
        return counter;
    }
};

// Seven items against a limit of five prove that the counter stops by itself and not because the
// player has run out: 7 - 5 = 2 remain.
TEST_F(ProductCounterTest, PlayerStandingStillGetsOneItemPlacedPerCompletedFillUpToFive) {
    ProductCounter& counter = CreateProductCounter();
    auto& player = CreateShopPlayer(7);
    for (int i = 0; i < 7; ++i) player.Give(Item::Type::DuckToy, MakeItem(Item::Type::DuckToy));
    Frames(1);
    MoveTo(player, {0, 0, 0});
    Step(0.05f);
    EXPECT_TRUE(counter.CupsAvailable().empty()) << "the first fill takes 0.1 s";
    // 0.15 s have passed now, enough for the first fill of 0.1 s but not for a second one.
    Step(0.1f);
    EXPECT_EQ(counter.CupsAvailable().size(), 1u);
    EXPECT_EQ(player.stack.items.size(), 6u);
    Step(3.0f);
    ASSERT_EQ(counter.CupsAvailable().size(), 5u);
    EXPECT_EQ(player.stack.items.size(), 2u) << "one item per completed fill, never more than five";
    EXPECT_GE(player.maxTexts, 1);
    // Each item lands on the one before it.
    EXPECT_FLOAT_EQ(counter.cupSpawnPosition.y, 1.0f + 5 * 0.5f);
}

// Two frames begin a fill without completing it. The full second spent away would be long enough
// for a fill that was not stopped to place an item.
TEST_F(ProductCounterTest, LeavingStopsTheFill) {
    ProductCounter& counter = CreateProductCounter();
    auto& player = CreateShopPlayer(3);
    for (int i = 0; i < 3; ++i) player.Give(Item::Type::DuckToy, MakeItem(Item::Type::DuckToy));
    Frames(1);
    MoveTo(player, {0, 0, 0});
    Frames(2);
    MoveTo(player, {500, 0, 500});
    Step(1.0f);
    EXPECT_TRUE(counter.CupsAvailable().empty());
    EXPECT_EQ(player.stack.items.size(), 3u);
}

}  // namespace
