#include <gtest/gtest.h>

#include "customers_fixture.h"

namespace customers_test {
namespace {

// Ten minutes of a running shop: the spawner sends shoppers to a rack that never runs dry and riders to
// a ride, the till is manned, and the player collects every VIP's bill a little after it is shown. Once
// spawning stops, everyone must finish and go back to the pool, leaving every line empty.
class ShopDayTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        AddRide();
        AddHud();
    }

    /// One frame of the shop around the customers: the rack is kept stocked, and a VIP that has been
    /// waiting at its spot for two seconds gets its bill collected.
    void ShopFrame() {
        rack.stock[Item::Type::OctopusToy] = 3;
        rack.itemCount = 3;
        VisitorBehaviour* waiting = panel->visitor;
        if (!waiting || waiting->isVipClaimed || StateOf(waiting) != VisitorState::WaitingToPay) {
            vipWait = 0.0f;
            return;
        }
        vipWait += 1.0f / 60.0f;
        if (vipWait < 2.0f) return;
        PlayerMeets(waiting);
        panel->Claim();
        ++vipsCollected;
        vipWait = 0.0f;
    }

    float vipWait = 0.0f;
    int vipsCollected = 0;
};

TEST_F(ShopDayTest, TenMinutesOfCustomersAllServedAndAllBackInThePoolOnceSpawningStops) {
    spawner->StartAutoSpawn(0.0f, false);
    for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
        ShopFrame();
        Frames(1);
    }
    spawner->DisableAutoSpawn();
    const auto allBack = [&] {
        for (platform::GameObject* c : pool)
            if (c->activeSelf()) return false;
        return true;
    };
    bool drained = false;
    for (int frame = 0; frame < 120 * 60 && !(drained = allBack()); ++frame) {
        ShopFrame();
        Frames(1);
    }
    ASSERT_TRUE(drained) << "every customer finishes and goes back to its pool";

    EXPECT_GE(counter->payments.size(), 60u) << "a stream of shoppers paid at the till";
    for (int paid : counter->payments) EXPECT_EQ(paid, 5);
    EXPECT_GE(vipsCollected, 1) << "a VIP waited and had its bill collected";
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 10 * vipsCollected);
    EXPECT_GE(ride->payments.size(), 5u) << "riders rode";
    // Every life began with an Initialise: one per spawn, and a second one for a rider leaving its ride.
    // Each shopper and each rider paid at the till, each VIP paid the player: nobody was lost.
    unsigned lives = 0;
    for (platform::GameObject* c : pool) lives += c->GetComponent<VisitorBehaviour>()->Life();
    const std::size_t spawned = lives - ride->payments.size();
    EXPECT_EQ(counter->payments.size() + static_cast<std::size_t>(vipsCollected), spawned);
    EXPECT_EQ(rackQueue->QueueSize(), 0);
    EXPECT_EQ(cashQueue->QueueSize(), 0);
    EXPECT_EQ(rideQueue->QueueSize(), 0);
    EXPECT_TRUE(spawner->spawnedVisitors.empty());
    EXPECT_TRUE(zone->tableCustomersList.empty());
    EXPECT_FALSE(VisitorSpawner::isVipActivated);
}

}  // namespace
}  // namespace customers_test
