/*
 * Checks when the spawner lets a shopper in: by the auto-spawn timer, by room in the rack queue,
 * by the walkable mesh, and as a VIP once enough ordinary shoppers have come. Some tests let time
 * run with Step, others call Shopper() to get one customer at once. The VIP counter and flags are
 * static members of VisitorSpawner, so they belong to no single spawner object.
 */
#include <gtest/gtest.h>

#include "customers_fixture.h"
#include "platform/prefs.h"

namespace customers_test {
namespace {

class VisitorSpawnerTest : public CustomersFixture {};

TEST_F(VisitorSpawnerTest, SpawnsEveryThreeSecondsWhileTheRackQueueHasRoomAndStartsOnlyOnce) {
    spawner->StartAutoSpawn(3.0f, false);
    spawner->StartAutoSpawn(0.0f, false);
    Step(2.9f);
    EXPECT_EQ(spawner->spawnedVisitorsCount, 0) << "a second start does not bring the first spawn forward";
    Step(0.2f);
    EXPECT_EQ(spawner->spawnedVisitorsCount, 1);
    Step(3.0f);
    EXPECT_EQ(spawner->spawnedVisitorsCount, 2);
    Step(3.0f);
    EXPECT_EQ(spawner->spawnedVisitorsCount, 3);
    // Nine seconds would fit three more spawns at this pace, so an unchanged count means refusal,
    // not a short wait.
    Step(9.0f);
    EXPECT_EQ(spawner->spawnedVisitorsCount, 3) << "the rack queue is full: no more shoppers";
    EXPECT_EQ(rackQueue->QueueSize(), 3);

    spawner->DisableAutoSpawn();
    // Raising the limit takes away the full queue as a reason for no spawn; only the earlier stop
    // is left.
    rackQueue->maxQueueSize = 10;
    spawner->StartAutoSpawn(0.0f, false);
    Step(9.0f);
    EXPECT_EQ(spawner->spawnedVisitorsCount, 3) << "a stopped spawner cannot be started again";
}

TEST_F(VisitorSpawnerTest, TheTwentyFirstShopperIsAVipAndCountingWaitsWhileItIsActive) {
    rackQueue->maxQueueSize = 100;
    for (int i = 0; i < 4; ++i) rackQueue->queuePositions.push_back(rackQueue->queuePositions.back());
    // Each ordinary shopper adds one to the count, so the call after these finds it at 20, yields
    // the VIP and sets it back to 0.
    for (int i = 1; i <= 20; ++i) {
        VisitorBehaviour* v = Shopper();
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->IsVIP()) << i;
    }
    EXPECT_EQ(VisitorSpawner::countTillVIP, 20);
    VisitorBehaviour* vip = Shopper();
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(vip->IsVIP());
    EXPECT_TRUE(VisitorSpawner::isVipActivated);
    EXPECT_EQ(VisitorSpawner::countTillVIP, 0);
    for (int i = 0; i < 25; ++i) EXPECT_FALSE(Shopper()->IsVIP()) << "only one VIP at a time";
    EXPECT_EQ(VisitorSpawner::countTillVIP, 0) << "shoppers do not count while this spawner's VIP is in";
    // Reports the VIP gone directly, without walking it out of the shop.
    spawner->OnVisitorDisabled(vip);
    EXPECT_FALSE(VisitorSpawner::isVipActivated);
    Shopper();
    EXPECT_EQ(VisitorSpawner::countTillVIP, 1) << "counting resumes from 0";
}

TEST_F(VisitorSpawnerTest, NothingSpawnsBeforeTheWalkableMeshExists) {
    Velmora::LevelSystem::NavMeshController::Reset();
    EXPECT_EQ(Shopper(), nullptr);
    // No customer object was even made, so the refusal comes before creation.
    EXPECT_EQ(created, 0);
}

TEST_F(VisitorSpawnerTest, TheFirstVipEverSetsItsPreferenceSoARestartDoesNotFocusAgain) {
    EXPECT_TRUE(VisitorSpawner::vipFirstTimeArrival);
    // Starting at the limit makes the very next shopper the VIP.
    VisitorSpawner::countTillVIP = VisitorSpawner::COUNT_TILL_VIP;
    VisitorBehaviour* vip = Shopper();
    ASSERT_TRUE(vip && vip->IsVIP());
    Step(5.2f);
    EXPECT_FALSE(VisitorSpawner::vipFirstTimeArrival);
    EXPECT_EQ(platform::Prefs::GetInt(VisitorSpawner::VIP_FIRST_PREF, 0), 1);
    // With the preference now 1, initialising again must not raise the flag.
    spawner->Initialise(zone);
    EXPECT_FALSE(VisitorSpawner::vipFirstTimeArrival);
}

}  // namespace
}  // namespace customers_test
