/*
 * Runs customers through the two side stops of the shop, a ride and a lobby machine, with walking,
 * queues and payments stepped frame by frame. RideTest spawns ride visitors who ride, pay and then
 * turn into ordinary shoppers as soon as the rack line has room. LobbyVisitTest opens one stocked
 * machine and sends shoppers there, either by way of the till, to measure how often they go, or
 * straight into the machine state, to follow a purchase. Each place keeps its own list of
 * payments, so a test can tell who was paid, how much and how often.
 */
#include <gtest/gtest.h>

#include "customers/customer_activity_behaviour.h"
#include "customers/lobby_machine.h"
#include "customers_fixture.h"
#include "level/level_controller.h"
#include "platform/random.h"

namespace customers_test {
namespace {

using platform::GameObject;
using platform::Vector3;

/// A table that records what its machine's users pay.
class RecordingTable : public TableBehaviour {
public:
    std::vector<int> payments;
    // The base version is not called, so a payment leaves no trace on the table except its entry
    // in the list.
    void OnMoneyAdded(int amount) override { payments.push_back(amount); }
};

class RideTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        AddRide();
    }
};

TEST_F(RideTest, ARideVisitorRidesTenSecondsPaysTheRideThenShopsLikeAnyone) {
    spawner->MyRide();
    VisitorBehaviour* rider = spawner->SpawnRandomVisitorActivity();
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->isperformingActivity);
    EXPECT_EQ(rider->SelectedRide(), ride) << "a car-ride queue leads to the zone's first ride";
    EXPECT_EQ(VisitorSpawner::countTillVIP, 0) << "ride visitors do not count towards the VIP";
    ASSERT_TRUE(StepUntil([&] { return StateOf(rider) == VisitorState::GoingToPerformActivity; }, 15.0f));
    Frames(1);
    EXPECT_EQ(rider->transform().parent(), ride->visitorPos) << "seated on the ride";

    // The two steps bracket the ten seconds: one frame plus 9.8 s is about 9.82 s, still riding,
    // and 0.3 s more makes about 10.12 s, just past the end.
    Step(9.8f);
    EXPECT_EQ(StateOf(rider), VisitorState::GoingToPerformActivity) << "still riding before ten seconds";
    EXPECT_TRUE(ride->payments.empty());
    Step(0.3f);
    EXPECT_EQ(ride->payments, std::vector<int>{CustomerActivityBehaviour::RidePayment()});
    EXPECT_EQ(ride->payments.front(), 20) << "Near(m x 20) with m = 1";
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_LE(glm::distance(rider->transform().position(), ride->afterRidePos->position()), 1.0f)
        << "gets off at the exit";
    EXPECT_EQ(rideQueue->QueueSize(), 0);
    EXPECT_FALSE(rider->isperformingActivity) << "a shopper now";
    EXPECT_EQ(rider->StallQueue(), rackQueue);
    EXPECT_EQ(rackQueue->CustomersInQueue(), std::vector<VisitorBehaviour*>{rider});

    // The rack is stocked only now, so the checks above see the former rider still standing in the
    // rack's line.
    rack.stock[Item::Type::OctopusToy] = 1;
    ASSERT_TRUE(StepUntil([&] { return !rider->gameObject().activeSelf(); }, 60.0f))
        << "shops, pays and leaves";
    EXPECT_EQ(counter->payments, std::vector<int>{5});
    EXPECT_EQ(ride->payments.size(), 1u);
    EXPECT_TRUE(spawner->spawnedVisitors.empty());
}

TEST_F(RideTest, ARiderFindingEveryRackLineFullWaitsAtTheExitUntilOneHasRoom) {
    // A limit of zero makes the line full while it is empty, so no other customers are needed to
    // block the rider.
    rackQueue->maxQueueSize = 0;
    spawner->MyRide();
    VisitorBehaviour* rider = spawner->SpawnRandomVisitorActivity();
    ASSERT_NE(rider, nullptr);
    // The ride's payment marks the end of the ride; from here on the rider is held up only by the
    // full line.
    ASSERT_TRUE(StepUntil([&] { return !ride->payments.empty(); }, 30.0f));
    Step(2.0f);
    EXPECT_TRUE(rider->isperformingActivity) << "no room: it waits";
    EXPECT_EQ(rackQueue->QueueSize(), 0);
    rackQueue->maxQueueSize = 3;
    // Nothing tells the rider that the limit changed, so it has to look again by itself, and must
    // have joined within 0.6 s.
    Step(0.6f);
    EXPECT_FALSE(rider->isperformingActivity);
    EXPECT_EQ(rackQueue->CustomersInQueue(), std::vector<VisitorBehaviour*>{rider});
    EXPECT_EQ(rideQueue->QueueSize(), 0) << "it left the ride's line";
    EXPECT_EQ(ride->payments.size(), 1u) << "one ride, one payment";
}

/// A zone with an opened lobby machine of one group of slots.
class LobbyVisitTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        // The hook belongs to the class rather than to one machine, so each SetUp replaces it with
        // one bound to the engine of the current test. It hands out bare objects in place of real
        // items.
        LobbyMachine::takeItemObject = [this](Item::Type) { return &engine().CreateGameObject("Candy"); };
        GameObject& machineObject = engine().CreateGameObject("Machine");
        machineObject.transform().SetPosition({-20, 0, 20});
        table = &machineObject.AddComponent<RecordingTable>();
        machine = &machineObject.AddComponent<LobbyMachine>();
        machine->tableBehavior = table;
        auto& group = engine().CreateGameObject("Group", &machineObject.transform());
        group.AddComponent<ItemDetails>().itemType = Item::Type::OctopusToy;
        for (int k = 0; k < 60; ++k) engine().CreateGameObject("Slot", &group.transform());
        machine->itemGroupList.push_back(group.GetComponent<ItemDetails>());
        // The table, the group and its sixty slots are all attached before this call, so the
        // machine is complete when it is initialised.
        machine->Initialize(true);
        table->isOpened = true;
        LevelController::UnlockedLobbyMachines.push_back(table);
    }
    RecordingTable* table = nullptr;
    LobbyMachine* machine = nullptr;
};

TEST_F(LobbyVisitTest, AboutHalfOfAHundredPayingShoppersHeadForALobbyMachineAndThoseAtItPayTheMachine) {
    // A fixed seed repeats the same draws on every run, so the count checked at the end does not
    // vary by chance.
    platform::Random::InitState(7);
    int toMachine = 0;
    for (int i = 0; i < 100; ++i) {
        VisitorSpawner::countTillVIP = 0;  // shoppers only: a VIP does not pay at the till
        VisitorBehaviour* shopper = Shopper();
        ASSERT_NE(shopper, nullptr);
        // Straight to the head of the cash queue at the manned till.
        rackQueue->RemoveCustomerFromQueue(shopper);
        // The line, the till and the place are all set before the switch to Paying, so that state
        // starts with everything a shopper who had walked there would have.
        cashQueue->AddCustomerInQueue(shopper);
        shopper->cashCounter = cashQueue;
        shopper->PositionFound(cashQueue->queuePositions[0]);
        shopper->GetVisitorStateMachineController()->SetState(VisitorState::Paying);
        // Paying takes 1.5 s at a manned till, so 3 s is ample. Either of the two states means
        // that the payment is over.
        ASSERT_TRUE(StepUntil(
            [&] {
                const VisitorState s = StateOf(shopper);
                return s == VisitorState::Leaving || s == VisitorState::GoingToLobbyMachine;
            },
            3.0f))
            << i;
        // Entering the machine state marks its (fresh) state object, even when it turns away at once.
        if (shopper->GetVisitorStateMachineController()
                ->GetState<VisitorGoingToLobbyMachines>(VisitorState::GoingToLobbyMachine)
                ->isMachineFound)
            ++toMachine;
        EXPECT_EQ(cashQueue->QueueSize(), 0);
        // Back to the pool at once: the next one takes its place.
        shopper->StopMovement();
        shopper->gameObject().SetActive(false);
        spawner->OnVisitorDisabled(shopper);
    }
    // Everyone pays at the till first, whether or not they go on to the machine, so the count is
    // the full hundred.
    EXPECT_EQ(counter->payments.size(), 100u);
    // For a hundred even chances the expected count is 50 with a standard deviation of 5, so 35 to
    // 65 allows three deviations each way.
    EXPECT_GE(toMachine, 35);
    EXPECT_LE(toMachine, 65);
}

TEST_F(LobbyVisitTest, AShopperAtTheMachineTakesAnItemPaysItsPriceAndLeaves) {
    const std::size_t before = machine->itemsAvail.size();
    // Some customers turn away at once; keep sending them until one walks to the machine and is served.
    for (int attempt = 0; attempt < 20 && table->payments.empty(); ++attempt) {
        VisitorBehaviour* shopper = Shopper();
        ASSERT_NE(shopper, nullptr);
        rackQueue->RemoveCustomerFromQueue(shopper);
        shopper->GetVisitorStateMachineController()->SetState(VisitorState::GoingToLobbyMachine);
        StepUntil([&] { return StateOf(shopper) == VisitorState::Leaving; }, 20.0f);
        ASSERT_EQ(StateOf(shopper), VisitorState::Leaving);
        // The next attempt begins only after this shopper is switched off, so there is one
        // customer at the machine at a time.
        ASSERT_TRUE(StepUntil([&] { return !shopper->gameObject().activeSelf(); }, 30.0f));
    }
    // The loop ends at the first payment, so there is exactly one entry here and exactly one item
    // fewer in the machine.
    ASSERT_EQ(table->payments, std::vector<int>{5}) << "Near(m x r) of the machine's item";
    EXPECT_EQ(machine->itemsAvail.size(), before - 1);
}

}  // namespace
}  // namespace customers_test
