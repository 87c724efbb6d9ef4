/*
 * Checks the two lines customers stand in, at the till and at the rack, by adding and removing
 * them by hand. The till line has fixed slots and sends its next customer walking to slot 0, while
 * the rack line leaves people where they are and rotates its list of slots instead. The tests
 * place pooled customers at known points, change a line, then compare its order, who is marked
 * first and which slot the next newcomer is offered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "customers_fixture.h"

namespace customers_test {
namespace {

using platform::Vector3;

class QueuesTest : public CustomersFixture {
protected:
    // A customer standing at `position`, alive but with no life started (the queues only move it).
    VisitorBehaviour& Standing(const Vector3& position) {
        platform::GameObject* c = TakeCustomer(false);
        c->transform().SetPosition(position);
        return *c->GetComponent<VisitorBehaviour>();
    }
};

TEST_F(QueuesTest, CashQueueWalksTheNextCustomerToTheHeadWhereItStartsPaying) {
    VisitorBehaviour& a = Standing(cashQueue->queuePositions[0]);
    VisitorBehaviour& b = Standing(cashQueue->queuePositions[1]);
    cashQueue->AddCustomerInQueue(&a);
    EXPECT_EQ(cashQueue->nextQueuePosition, cashQueue->queuePositions[0]);
    cashQueue->AddCustomerInQueue(&b);
    cashQueue->AddCustomerInQueue(&b);
    EXPECT_EQ(cashQueue->QueueSize(), 2) << "a customer already in line is not added twice";
    EXPECT_TRUE(a.FirstInQueue);
    EXPECT_FALSE(b.FirstInQueue);
    // This is the slot of the customer just added, not the next free one: slot 0 after a, slot 1
    // after b, and the repeated add does not move it on.
    EXPECT_EQ(cashQueue->nextQueuePosition, cashQueue->queuePositions[1]);

    // b needs a machine to be switched to Paying: give it one in a state that stands still.
    b.Initialise(spawner, cashQueue->queuePositions[1], {}, zone, rackQueue, SpawnerType::Octopus, false,
                 false);
    // Initialise was handed the rack queue, so that list is emptied to leave b in the till's line
    // only.
    rackQueue->customersInQueue.clear();
    b.GetVisitorStateMachineController()->SetState(VisitorState::WaitingToPay);

    cashQueue->RemoveCustomerFromQueue();
    ASSERT_EQ(cashQueue->QueueSize(), 1);
    EXPECT_TRUE(b.FirstInQueue);
    // The flag is down while the new head is still walking, which lets the wait below use it as
    // the sign of arrival.
    EXPECT_FALSE(cashQueue->reachedFwd);
    ASSERT_TRUE(StepUntil([&] { return cashQueue->reachedFwd; }, 5.0f)) << "b walks to slot 0";
    EXPECT_LE(glm::distance(b.transform().position(), cashQueue->queuePositions[0]), 1.0f + 0.1f);
    EXPECT_EQ(StateOf(&b), VisitorState::Paying);
    Frames(60);
    EXPECT_NEAR(b.transform().eulerAngles().y, 90.0f, 1.0f) << "as the paying head it faces the till";
}

TEST_F(QueuesTest, RackQueueRotatesItsSlotsInsteadOfMovingCustomers) {
    platform::Transform* p0 = rackQueue->queuePositions[0];
    platform::Transform* p1 = rackQueue->queuePositions[1];
    platform::Transform* p2 = rackQueue->queuePositions[2];
    platform::Transform* p3 = rackQueue->queuePositions[3];
    VisitorBehaviour& a = Standing(p0->position());
    VisitorBehaviour& b = Standing(p1->position());
    rackQueue->AddCustomerInQueue(&a);
    rackQueue->AddCustomerInQueue(&b);
    EXPECT_EQ(rackQueue->nextQueuePosition, p1->position());

    rackQueue->RemoveCustomerFromQueue();
    // b already stands at P1, and P1 is now slot 0, so b becomes the head without taking a step.
    // P0, just vacated, goes to the back for a later newcomer.
    EXPECT_EQ(rackQueue->queuePositions, (std::vector<platform::Transform*>{p1, p2, p3, p0}));
    EXPECT_TRUE(b.FirstInQueue);
    EXPECT_TRUE(b.canPickItems) << "the new head may take items at once";
    EXPECT_TRUE(rackQueue->reachedFwd);
    EXPECT_FALSE(b.IsMoving()) << "nobody walks";

    VisitorBehaviour& c = Standing(Vector3{0.0f});
    rackQueue->AddCustomerInQueue(&c);
    EXPECT_EQ(rackQueue->nextQueuePosition, p2->position()) << "the next newcomer gets P2";
    VisitorBehaviour& d = Standing(Vector3{0.0f});
    rackQueue->AddCustomerInQueue(&d);

    // c (at P2) leaves from the middle of [b, c, d]: only its slot is freed, and nobody else changes.
    c.FirstInQueue = true;  // it had been let order early
    // c is at index 1, so the slot at index 1 goes to the back: P1 P2 P3 P0 becomes P1 P3 P0 P2. d
    // moves up to index 1 and still owns P3, where it was sent.
    rackQueue->RemoveCustomerFromQueue(&c);
    EXPECT_EQ(rackQueue->CustomersInQueue(), (std::vector<VisitorBehaviour*>{&b, &d}));
    EXPECT_EQ(rackQueue->queuePositions, (std::vector<platform::Transform*>{p1, p3, p0, p2}));
    EXPECT_TRUE(b.FirstInQueue);
    // c left while marked first, but the mark must not pass to d, because b is still ahead of it.
    EXPECT_FALSE(d.FirstInQueue);
    rackQueue->RemoveCustomerFromQueue(&c);
    EXPECT_EQ(rackQueue->QueueSize(), 2) << "a customer no longer listed removes nobody";
}

TEST_F(QueuesTest, PickNextItemsLetsTheOneBehindTheTakerOrder) {
    VisitorBehaviour& a = Standing(Vector3{0.0f});
    VisitorBehaviour& b = Standing(Vector3{0.0f});
    VisitorBehaviour& c = Standing(Vector3{0.0f});
    for (VisitorBehaviour* v : {&a, &b, &c}) rackQueue->AddCustomerInQueue(v);
    rackQueue->PickNextItems(&a);
    // The one let forward is the neighbour of the customer passed in, so b gets its turn while a
    // is still in line.
    EXPECT_TRUE(b.FirstInQueue);
    EXPECT_FALSE(c.FirstInQueue);
    rackQueue->PickNextItems(&c);
    EXPECT_FALSE(c.FirstInQueue) << "the last in line has nobody behind it";
    EXPECT_EQ(rackQueue->QueueSize(), 3) << "taking does not leave the line";
}

}  // namespace
}  // namespace customers_test
