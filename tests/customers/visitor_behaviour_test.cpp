#include <gtest/gtest.h>

#include "customers_fixture.h"

namespace customers_test {
namespace {

TEST(VisitorOrders, ZonesZeroAndOneMapQueueTypesToToysAndRacks) {
    struct Case {
        int zone;
        SpawnerType type;
        Item::Type order;
        int rack;
    } cases[] = {
        {0, SpawnerType::Duck, Item::Type::DuckToy, 6},
        {0, SpawnerType::Octopus, Item::Type::OctopusToy, 0},
        {0, SpawnerType::RubixCube, Item::Type::RubixCube, 11},
        {0, SpawnerType::Snowman, Item::Type::SnowMan, 8},
        {0, SpawnerType::Pookie, Item::Type::PookieToy, 10},
        {1, SpawnerType::Car, Item::Type::CarToy, 0},
        {1, SpawnerType::Yoshi, Item::Type::YousiDoll, 7},
        {1, SpawnerType::Globe, Item::Type::GlobToy, 10},
        {1, SpawnerType::Planet, Item::Type::PlanetToy, 9},
        {1, SpawnerType::Cubico, Item::Type::CubiCosToy, 8},
    };
    for (const Case& c : cases) {
        Item::Type order = Item::Type::None;
        int rack = -1;
        EXPECT_TRUE(VisitorBehaviour::OrderFor(c.zone, c.type, order, rack)) << static_cast<int>(c.type);
        EXPECT_EQ(order, c.order) << static_cast<int>(c.type);
        EXPECT_EQ(rack, c.rack) << static_cast<int>(c.type);
    }
    Item::Type order = Item::Type::None;
    int rack = -1;
    EXPECT_FALSE(VisitorBehaviour::OrderFor(0, SpawnerType::Car, order, rack))
        << "a zone-1 toy is not sold in zone 0";
    EXPECT_FALSE(VisitorBehaviour::OrderFor(2, SpawnerType::Duck, order, rack)) << "no table for other zones";
    EXPECT_FALSE(VisitorBehaviour::OrderFor(0, SpawnerType::CarRide, order, rack)) << "rides sell no toy";
}

TEST(VisitorPayments, RoundHalvesToTheEvenNeighbourAndNeverWrap) {
    struct Case {
        float m;
        int r;
        int quantity;
        bool vip;
        int paid;
    } cases[] = {
        {1.5f, 5, 1, false, 8},    // 7.5 → 8
        {1.5f, 3, 1, false, 4},    // 4.5 → 4
        {1.0f, 10, 1, true, 20},   // a VIP bill is twice the price
        {2.0f, 20, 1, false, 40},  // a ride's 20 with m = 2
        {1.25f, 2, 1, false, 2},   // 2.5 → 2
        // A bill past the int range stays at its end (the cast wrapped it to -2 147 483 648).
        {1.75f, 2147483647, 1, true, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VisitorBehaviour::PaymentFor(c.m, c.r, c.quantity, c.vip), c.paid) << c.m << " x " << c.r;
}

class VisitorLifeTest : public CustomersFixture {};

// A customer that cannot get any closer (here: an agent that does not walk at all, standing still or
// rocking to and fro as one pressed against a queue-mate does) ends a walk whose target is near where it
// stands after a while, and keeps trying for a far one.
TEST_F(VisitorLifeTest, AWalkBlockedCloseToItsTargetEndsWhereItStands) {
    struct Case {
        float distance;
        float rocking;
        bool ends;
    } cases[] = {
        {3.0f, 0.0f, true}, {3.0f, 0.1f, true}, {VisitorBehaviour::BLOCKED_WALK_REACH + 3.0f, 0.0f, false}};
    for (const Case& c : cases) {
        VisitorBehaviour* customer = Shopper();
        ASSERT_NE(customer, nullptr);
        Frames(2);
        customer->StopMovement();
        ASSERT_NE(customer->Agent(), nullptr);
        const platform::Vector3 start = customer->transform().position();
        bool ended = false;
        customer->SetTargetPosition(start + platform::Vector3{c.distance, 0.0f, 0.0f},
                                    [&ended] { ended = true; });
        customer->Agent()->speed = 0.0f;
        int frame = 0;
        auto rock = [&] {
            // A tenth of a unit one way for six frames, then back.
            if (c.rocking > 0.0f && customer->Agent()->enabled())
                customer->Agent()->Move(
                    {(frame++ / 6) % 2 == 0 ? c.rocking / 6.0f : -c.rocking / 6.0f, 0.0f, 0.0f});
            return ended;
        };
        StepUntil(rock, VisitorBehaviour::BLOCKED_WALK_TIME - 1.0f);
        EXPECT_FALSE(ended) << c.distance << ": too soon";
        StepUntil(rock, 2.5f);
        EXPECT_EQ(ended, c.ends) << c.distance << " rocking " << c.rocking;
        customer->gameObject().SetActive(false);
    }
}

// A pooled customer's agent keeps the stopping distance its last life left on it (3 after paying, 6 after
// a lobby machine). Walking to its rack slot with that, it stopped several units short, in the aisle in
// front of the rack, and the line behind it could not get past: it must stand at its slot.
TEST_F(VisitorLifeTest, AShopperStandsAtItsRackSlotWhateverStoppingDistanceItsLastLifeLeft) {
    for (const float leftOver : {1.0f, 3.0f, 6.0f}) {
        // A customer back in the pool with what its last life left on its agent.
        platform::GameObject* pooled = TakeCustomer(false);
        pooled->SetActive(false);
        pooled->GetComponent<platform::NavMeshAgent>()->stoppingDistance = leftOver;
        VisitorBehaviour* shopper = Shopper();
        ASSERT_EQ(&shopper->gameObject(), pooled);
        const platform::Vector3 slot = rackQueue->nextQueuePosition;
        ASSERT_TRUE(StepUntil([&] { return StateOf(shopper) == VisitorState::Waiting; }, 15.0f)) << leftOver;
        const platform::Vector3 at = shopper->transform().position();
        EXPECT_LE(glm::distance(platform::Vector3(at.x, 0.0f, at.z), platform::Vector3(slot.x, 0.0f, slot.z)),
                  VisitorArrivingStateBehaviour::SLOT_STOPPING_DISTANCE + 0.1f)
            << "left over " << leftOver;
        rackQueue->RemoveCustomerFromQueue();
        shopper->gameObject().SetActive(false);
    }
}

TEST_F(VisitorLifeTest, AShopperWaitsForItsToyThenPaysAtTheMannedTillAndGoesBackToItsPool) {
    VisitorBehaviour* shopper = Shopper();
    ASSERT_NE(shopper, nullptr);
    EXPECT_EQ(StateOf(shopper), VisitorState::Arriving);
    EXPECT_EQ(rackQueue->QueueSize(), 1);
    ASSERT_TRUE(StepUntil([&] { return StateOf(shopper) == VisitorState::Waiting; }, 10.0f));

    Frames(2);
    EXPECT_TRUE(shopper->IsWaitingForOrder()) << "first in line, it shows its order";
    ASSERT_FALSE(bubbles.empty());
    EXPECT_EQ(rack.shown, Item::Type::OctopusToy);
    Frames(120);
    EXPECT_EQ(StateOf(shopper), VisitorState::Waiting) << "an empty rack keeps it waiting";

    rack.stock[Item::Type::OctopusToy] = 1;
    rack.itemCount = 1;
    ASSERT_TRUE(StepUntil([&] { return shopper->QuantityReceived() == 1; }, 0.5f))
        << "taken within 0.2 s or so";
    EXPECT_EQ(rack.itemCount, 0);
    ASSERT_TRUE(StepUntil(
        [&] {
            return StateOf(shopper) == VisitorState::GoingToTable || StateOf(shopper) == VisitorState::Paying;
        },
        2.0f));
    EXPECT_EQ(rackQueue->QueueSize(), 0) << "it left the rack's line";
    ASSERT_TRUE(StepUntil([&] { return StateOf(shopper) == VisitorState::Paying; }, 10.0f));
    ASSERT_TRUE(StepUntil([&] { return !counter->payments.empty(); }, 5.0f));
    EXPECT_EQ(counter->payments, std::vector<int>{5});
    EXPECT_EQ(cashQueue->QueueSize(), 0);
    ASSERT_TRUE(StepUntil([&] { return !shopper->gameObject().activeSelf(); }, 20.0f))
        << "walks out, switches off";
    EXPECT_TRUE(spawner->spawnedVisitors.empty());
    EXPECT_TRUE(zone->tableCustomersList.empty());
}

TEST_F(VisitorLifeTest, PayingNeedsOneAndAHalfContinuousSecondsAtAMannedTill) {
    rack.stock[Item::Type::OctopusToy] = 1;
    VisitorBehaviour* shopper = Shopper();
    ASSERT_TRUE(
        StepUntil([&] { return StateOf(shopper) == VisitorState::Paying && shopper->FirstInQueue; }, 20.0f));
    worker->isOpened = false;
    Frames(1);
    worker->isOpened = true;
    auto* paying = shopper->GetVisitorStateMachineController()->GetState<VisitorPayingStateBehaviour>(
        VisitorState::Paying);
    ASSERT_NE(paying, nullptr);
    Step(1.2f);
    EXPECT_NEAR(paying->actionTime, 1.2f, 0.05f);
    worker->isOpened = false;  // the till is left after 1.2 s
    Frames(1);
    EXPECT_EQ(paying->actionTime, 0.0f);
    worker->isOpened = true;
    Step(1.3f);
    EXPECT_TRUE(counter->payments.empty()) << "1.3 s after coming back is not yet enough";
    Step(0.6f);
    EXPECT_EQ(counter->payments, std::vector<int>{5});
}

TEST_F(VisitorLifeTest, AFullCashQueueKeepsTheShopperWaitingWithOneUnhappyEmojiAtMost) {
    cashQueue->maxQueueSize = 0;
    rack.stock[Item::Type::OctopusToy] = 1;
    VisitorBehaviour* shopper = Shopper();
    // Every emoji the customer has, so that each one shown can be counted.
    std::vector<platform::GameObject*> faces;
    ExpressionsHandler* handler = shopper->ExpressionHandler();
    for (int e = 0; e <= static_cast<int>(ExpressionsHandler::Expressions::ThumbsDown); ++e) {
        faces.push_back(&engine().CreateGameObject("Emoji", &shopper->transform()));
        faces.back()->SetActive(false);
        handler->expressionGO.push_back({faces.back(), static_cast<ExpressionsHandler::Expressions>(e)});
    }
    handler->BuildExpressions();
    ASSERT_TRUE(StepUntil([&] { return StateOf(shopper) == VisitorState::GoingToTable; }, 20.0f));
    auto* going = shopper->GetVisitorStateMachineController()->GetState<VisitorGoingToTableStateBehaviour>(
        VisitorState::GoingToTable);
    // Faces that come up, counted as they appear; each goes again by itself.
    std::vector<bool> up(faces.size(), false);
    for (std::size_t i = 0; i < faces.size(); ++i) up[i] = faces[i]->activeSelf();
    int shown = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (faces[i]->activeSelf() && !up[i]) ++shown;
            up[i] = faces[i]->activeSelf();
        }
    }
    EXPECT_EQ(StateOf(shopper), VisitorState::GoingToTable);
    EXPECT_LE(shown, 1) << "one unhappy face at most while it waits for a place";
    EXPECT_TRUE(going->expressionShown);
    EXPECT_FALSE(going->isPosFound);
    EXPECT_TRUE(shopper->noSeatIndicatorBehaviour != nullptr) << "keeps its no-place bubble";
    cashQueue->maxQueueSize = 3;
    ASSERT_TRUE(StepUntil([&] { return StateOf(shopper) == VisitorState::Paying; }, 10.0f))
        << "joins once a place frees";
    EXPECT_EQ(shopper->noSeatIndicatorBehaviour, nullptr);
}

// Customers of one rack may leave its line out of order: a VIP behind a shopper that still waits for a
// cash place walks off to its spot first. Whoever leaves must be the one taken out of the line, or a
// customer still standing at the shelf drops out of it and is never served.
TEST_F(VisitorLifeTest, CustomersLeavingTheRackLineOutOfOrderLeaveTheRestInLine) {
    cashQueue->maxQueueSize = 0;
    rack.stock[Item::Type::OctopusToy] = 2;
    VisitorBehaviour* a = Shopper();
    VisitorSpawner::countTillVIP = VisitorSpawner::COUNT_TILL_VIP;
    VisitorBehaviour* vip = Shopper();
    VisitorBehaviour* c = Shopper();
    ASSERT_TRUE(a && vip && c);
    ASSERT_TRUE(vip->IsVIP());
    ASSERT_TRUE(StepUntil(
        [&] {
            return StateOf(a) == VisitorState::GoingToTable && StateOf(vip) == VisitorState::WaitingToPay &&
                   rackQueue->QueueSize() < 3;
        },
        20.0f));
    EXPECT_EQ(rackQueue->CustomersInQueue(), (std::vector<VisitorBehaviour*>{a, c}))
        << "the VIP left, not the head";

    vip->Leaving(true);  // its bill is collected
    ASSERT_TRUE(StepUntil([&] { return !vip->gameObject().activeSelf(); }, 30.0f));
    cashQueue->maxQueueSize = 3;
    ASSERT_TRUE(StepUntil([&] { return StateOf(a) == VisitorState::Paying; }, 10.0f));
    EXPECT_EQ(rackQueue->CustomersInQueue(), std::vector<VisitorBehaviour*>{c})
        << "c still stands in the rack's line";
    EXPECT_TRUE(c->FirstInQueue);

    rack.stock[Item::Type::OctopusToy] = 1;
    ASSERT_TRUE(
        StepUntil([&] { return !a->gameObject().activeSelf() && !c->gameObject().activeSelf(); }, 60.0f))
        << "c is served like anyone";
    EXPECT_EQ(counter->payments.size(), 2u);
    EXPECT_EQ(rackQueue->QueueSize(), 0);
    EXPECT_EQ(cashQueue->QueueSize(), 0);
}

TEST_F(VisitorLifeTest, AReusedCustomerStartsItsSecondLifeWithNothingOfTheFirst) {
    rack.stock[Item::Type::OctopusToy] = 1;
    VisitorBehaviour* first = Shopper();
    ASSERT_TRUE(StepUntil([&] { return StateOf(first) == VisitorState::Waiting; }, 10.0f));
    // Marks on the first life's state objects, and something timed the first life leaves behind.
    first->GetVisitorStateMachineController()
        ->GetState<VisitorArrivingStateBehaviour>(VisitorState::Arriving)
        ->ExpressionTimer = -100.0f;
    first->GetVisitorStateMachineController()
        ->GetState<VisitorPayingStateBehaviour>(VisitorState::Paying)
        ->actionTime = 99.0f;
    bool lateCallFired = false;
    first->DelayedCall(25.0f, [&] { lateCallFired = true; });
    ASSERT_TRUE(StepUntil([&] { return !first->gameObject().activeSelf(); }, 20.0f));
    const int paidOnce = static_cast<int>(counter->payments.size());
    EXPECT_EQ(paidOnce, 1);

    rack.stock[Item::Type::OctopusToy] = 0;
    VisitorBehaviour* second = Shopper();
    ASSERT_EQ(second, first) << "the pool hands the same object out again";
    EXPECT_EQ(created, 1);
    VisitorStateMachineController* machine = second->GetVisitorStateMachineController();
    EXPECT_EQ(StateOf(second), VisitorState::Arriving);
    EXPECT_EQ(machine->GetState<VisitorArrivingStateBehaviour>(VisitorState::Arriving)->MaxExpressionsTimer,
              10.0f);
    EXPECT_GT(machine->GetState<VisitorArrivingStateBehaviour>(VisitorState::Arriving)->ExpressionTimer, 0.0f)
        << "fresh state objects";
    EXPECT_EQ(machine->GetState<VisitorPayingStateBehaviour>(VisitorState::Paying)->actionTime, 0.0f);
    EXPECT_EQ(second->QuantityReceived(), 0);
    EXPECT_FALSE(second->IsWaitingForOrder());
    EXPECT_FALSE(second->posFound);
    EXPECT_FALSE(second->IsHandEnabled()) << "it carried its toy out; its hands are empty again";
    EXPECT_EQ(second->CashCounter(), nullptr);
    EXPECT_EQ(second->transform().localScale(), platform::Vector3{1.0f});
    EXPECT_EQ(rackQueue->CustomersInQueue(), std::vector<VisitorBehaviour*>{second})
        << "listed once, by this life";
    EXPECT_EQ(cashQueue->QueueSize(), 0);
    EXPECT_EQ(zone->tableCustomersList.size(), 0u);
    EXPECT_EQ(spawner->spawnedVisitors, std::vector<VisitorBehaviour*>{second});
    // The walk at the speed of the cash-queue leg (5, kept across lives) takes a while.
    Step(30.0f);
    EXPECT_FALSE(lateCallFired) << "nothing timed by the first life reaches the second";
    EXPECT_EQ(StateOf(second), VisitorState::Waiting) << "nothing of the first life switches it";
    EXPECT_EQ(static_cast<int>(counter->payments.size()), paidOnce);
    EXPECT_TRUE(second->gameObject().activeSelf());
}

}  // namespace
}  // namespace customers_test
