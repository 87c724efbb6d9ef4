/*
 * Feeds a SimWatchdog hand-made seconds and checks the problem lines it collects. The customer
 * tests put a shopper into a chosen state and call Sample with no frames run in between, so the
 * watchdog's time passes while the world stands still. Others ask the static CouldBeServed
 * directly for its verdict and for the text naming what the customer waits for. Pools, sales and a
 * worker are held to limits of their own, with one line expected for each fault. Only the worker
 * test steps a real level between samples.
 */
#include "sim/sim_watchdog.h"

#include <gtest/gtest.h>

#include "core/pool/pool_manager.h"
#include "customers/customers_fixture.h"
#include "customers/visitor_behaviour.h"
#include "level/zone.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "staff/nurse_behaviour.h"
#include "support/shipped_level_fixture.h"

namespace {

// Looks for a fragment, so the tests do not depend on the full wording of a report; an empty list
// gives false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const std::string& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

// The world stays frozen between samples (no frames run), so whatever the watchdog sees is an actor
// that neither moves nor changes state.
class SimWatchdogTest : public customers_test::CustomersFixture {
protected:
    // The check is an EXPECT_ because ASSERT_ needs a function that returns void. A null from
    // Shopper() is recorded as a failure and still handed to the caller.
    VisitorBehaviour* FrozenIn(VisitorState state) {
        VisitorBehaviour* c = Shopper();
        EXPECT_NE(c, nullptr);
        if (c) c->GetVisitorStateMachineController()->SetState(state);
        return c;
    }
    // Samples once a second from 0 up to and including lastSecond. A second call starts again at 0
    // and repeats the early seconds instead of going on from the last one.
    void SampleUntil(double lastSecond) {
        for (double s = 0.0; s <= lastSecond; s += 1.0) watchdog.Sample(engine(), s);
    }
    SimWatchdog watchdog;
};

TEST_F(SimWatchdogTest, FrozenCustomerThatCouldBeServedIsReportedOnceAfterTwoMinutes) {
    VisitorBehaviour* c = FrozenIn(VisitorState::Leaving);
    ASSERT_NE(c, nullptr);
    // With the limit at two minutes this samples seconds 0 to 119. The next call runs from 0 to
    // 150, so the seconds past the limit would show a repeated report.
    SampleUntil(SimWatchdog::STUCK_SECONDS - 1.0);
    EXPECT_TRUE(watchdog.Problems().empty()) << "not yet two minutes";
    SampleUntil(SimWatchdog::STUCK_SECONDS + 30.0);
    ASSERT_EQ(watchdog.Problems().size(), 1u) << "reported once, not every second after";
    EXPECT_TRUE(AnyContains(watchdog.Problems(), "in Leaving")) << watchdog.Problems()[0];
    EXPECT_TRUE(AnyContains(watchdog.Problems(), "waiting for to finish Leaving")) << watchdog.Problems()[0];
}

TEST_F(SimWatchdogTest, CustomerWaitingForThePlayerIsNotAProblem) {
    // A full rack line: waiting for a place is waiting for the player to serve the others.
    for (int i = 0; i < rackQueue->maxQueueSize; ++i) rackQueue->customersInQueue.push_back(nullptr);
    // The null entries only take up places: the line is full without other shoppers in the scene.
    FrozenIn(VisitorState::Waiting);
    // Three times the limit, so the shopper has stood still long enough and only its reason for
    // waiting keeps the list empty.
    SampleUntil(3 * SimWatchdog::STUCK_SECONDS);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(watchdog.Problems().empty()) << watchdog.Problems().front();
}

TEST_F(SimWatchdogTest, WaitingCasesTellWhatTheCustomerWaitsFor) {
    struct Case {
        VisitorState state;
        bool fullLine;
        bool served;
        const char* waitingFor;
    } cases[] = {
        // In its line behind others: its turn comes as they are served.
        {VisitorState::Waiting, false, false, "its turn in its rack's line"},
        {VisitorState::Waiting, true, false, "its turn in its rack's line"},
        {VisitorState::WaitingToPay, false, true, "paying at a manned till"},
        {VisitorState::Arriving, false, true, "to finish Arriving"},
    };
    // Each turn resets the rack line, makes its own shopper and switches it off at the end, so
    // that one case does not disturb the next.
    for (const Case& k : cases) {
        rackQueue->customersInQueue.clear();
        if (k.fullLine)
            for (int i = 0; i < rackQueue->maxQueueSize; ++i) rackQueue->customersInQueue.push_back(nullptr);
        VisitorBehaviour* c = Shopper();
        ASSERT_NE(c, nullptr);
        c->GetVisitorStateMachineController()->SetState(k.state);
        c->hasZoneTakeawayCounter = true;  // its cash slot is the fixture's one counter
        // A fresh string for each case, so the text found below must come from this call.
        std::string waitingFor;
        EXPECT_EQ(SimWatchdog::CouldBeServed(*c, waitingFor), k.served)
            << SimWatchdog::StateName(static_cast<int>(k.state));
        EXPECT_NE(waitingFor.find(k.waitingFor), std::string::npos) << waitingFor;
        c->gameObject().SetActive(false);
    }
    // Waiting at a rack but in no line (dropped from it) while the line has room: a fault.
    {
        rackQueue->customersInQueue.clear();
        VisitorBehaviour* dropped = FrozenIn(VisitorState::Waiting);
        // Cleared again after the state is set, so the shopper stands in no line when it is asked
        // about, whatever entering Waiting did.
        rackQueue->customersInQueue.clear();
        std::string waitingFor;
        EXPECT_TRUE(SimWatchdog::CouldBeServed(*dropped, waitingFor));
        EXPECT_NE(waitingFor.find("a place in its rack's line"), std::string::npos) << waitingFor;
        dropped->gameObject().SetActive(false);
    }
    // Nobody at the till and no cashier hired: the customer waits for the player.
    worker->isOpened = false;
    // Same state and counter as the WaitingToPay row above, which can be served; the closed worker
    // is what turns the answer to false.
    VisitorBehaviour* c = FrozenIn(VisitorState::WaitingToPay);
    c->hasZoneTakeawayCounter = true;
    std::string waitingFor;
    EXPECT_FALSE(SimWatchdog::CouldBeServed(*c, waitingFor));
}

TEST_F(SimWatchdogTest, AShopperDoneShoppingWaitsForACashPlaceOnlyWhileTheLineIsFull) {
    VisitorBehaviour* c = FrozenIn(VisitorState::GoingToTable);
    ASSERT_NE(c, nullptr);
    std::string waitingFor;
    EXPECT_TRUE(SimWatchdog::CouldBeServed(*c, waitingFor)) << "room in the cash line";
    EXPECT_NE(waitingFor.find("a place in the cash line"), std::string::npos) << waitingFor;
    for (int i = 0; i < cashQueue->maxQueueSize; ++i) cashQueue->customersInQueue.push_back(nullptr);
    EXPECT_FALSE(SimWatchdog::CouldBeServed(*c, waitingFor)) << "a full line is a slow till, not a fault";
    // Replaces the last placeholder instead of adding an entry, so the line is still full. The
    // answer changes because the shopper itself now holds one of the places.
    cashQueue->customersInQueue.back() = c;
    EXPECT_TRUE(SimWatchdog::CouldBeServed(*c, waitingFor))
        << "in the line, it only has to walk to its place";
    EXPECT_NE(waitingFor.find("to reach its place"), std::string::npos) << waitingFor;
    cashQueue->customersInQueue.clear();
}

// A long wait for the player followed by the moment the customer can be served is no fault: the
// customer is reported only once it could have been served for a while and still has not moved.
TEST_F(SimWatchdogTest, AFrozenCustomerIsReportedOnlyAfterItCouldBeServedForAWhile) {
    for (int i = 0; i < rackQueue->maxQueueSize; ++i) rackQueue->customersInQueue.push_back(nullptr);
    FrozenIn(VisitorState::Waiting);
    SampleUntil(2 * SimWatchdog::STUCK_SECONDS);
    rackQueue->customersInQueue.clear();  // places come free
    // With STUCK_SECONDS at 120 the full line was sampled through second 240, so freed is 241.
    const double freed = 2 * SimWatchdog::STUCK_SECONDS + 1.0;
    // The last sample here falls at freed + SERVABLE_SECONDS - 2, still short of the time at which
    // a report is accepted.
    for (double s = freed; s < freed + SimWatchdog::SERVABLE_SECONDS - 1.0; s += 1.0)
        watchdog.Sample(engine(), s);
    EXPECT_TRUE(watchdog.Problems().empty()) << watchdog.Problems().front();
    // Three samples, from one second before the limit to one after it, so the test does not fix
    // which of them adds the line.
    for (double s = freed + SimWatchdog::SERVABLE_SECONDS - 1.0;
         s <= freed + SimWatchdog::SERVABLE_SECONDS + 1.0; s += 1.0)
        watchdog.Sample(engine(), s);
    ASSERT_EQ(watchdog.Problems().size(), 1u);
    EXPECT_TRUE(AnyContains(watchdog.Problems(), "a place in its rack's line")) << watchdog.Problems()[0];
    rackQueue->customersInQueue.clear();
}

TEST_F(SimWatchdogTest, PoolThatGrowsEveryMinuteIsReportedAndOneThatLevelsOffIsNot) {
    const platform::Prefab bill("Bill", [](platform::GameObject&) {});
    Velmora::Pool* leaking = Velmora::PoolManager::AddPool(Velmora::PoolSettings("Leaking", bill, 1, true));
    Velmora::Pool* busy = Velmora::PoolManager::AddPool(Velmora::PoolSettings("Busy", bill, 1, true));
    ASSERT_NE(leaking, nullptr);
    ASSERT_NE(busy, nullptr);
    // GROWTH_MINUTES + 1 samples make GROWTH_MINUTES steps from one to the next, so the last turn
    // is the first that can show growth for that long.
    for (int minute = 0; minute <= SimWatchdog::GROWTH_MINUTES; ++minute) {
        leaking->GetPooledObject();               // taken, never given back
        if (minute < 3) busy->GetPooledObject();  // grows for a while, then its copies suffice
        watchdog.Sample(engine(), 60.0 * minute);
        // The last turn is left unchecked, because the report may appear there.
        if (minute < SimWatchdog::GROWTH_MINUTES) {
            EXPECT_TRUE(watchdog.Problems().empty()) << "minute " << minute;
        }
    }
    // The leak goes on through minute 11, so a report repeated every minute would show in the
    // count below.
    for (int minute = SimWatchdog::GROWTH_MINUTES + 1; minute < 12; ++minute) {
        leaking->GetPooledObject();
        watchdog.Sample(engine(), 60.0 * minute);
    }
    ASSERT_EQ(watchdog.Problems().size(), 1u) << "the leaking pool once, the busy pool never";
    EXPECT_TRUE(AnyContains(watchdog.Problems(), "pool Leaking grew every minute")) << watchdog.Problems()[0];
}

// A worker frozen at its post while customers queue at its zone's unstocked rack is reported with the
// customers waiting at that moment; the zone's spawn counter, which only ever rises, is no such count.
TEST(SimWatchdogSales, AShopThatSellsNothingForFiveMinutesIsReportedOncePerStretch) {
    SimWatchdog watchdog;
    long long served = 0;
    double second = 0.0;
    // second and served live outside the lambda, so each call goes on where the last one ended.
    // The end is excluded: the first call covers seconds 0 to 99, with the last sale at 99.
    auto run = [&](double seconds, int present, bool selling) {
        for (double end = second + seconds; second < end; second += 1.0) {
            if (selling) ++served;
            watchdog.Sales(served, present, second);
        }
    };
    run(100.0, 8, true);
    // With the limit at 300 seconds this covers 100 to 398, which is 299 seconds after the last
    // sale.
    run(SimWatchdog::NO_SALE_SECONDS - 1.0, 8, false);
    EXPECT_TRUE(watchdog.Problems().empty()) << "not yet five minutes";
    // Covers 399 to 798 with nobody in the shop. That restarts the count, so the 299 seconds after
    // it, up to 1097, stay quiet too.
    run(400.0, 0, false);
    run(SimWatchdog::NO_SALE_SECONDS - 1.0, 8, false);
    EXPECT_TRUE(watchdog.Problems().empty()) << "an empty shop sells nothing and has not stalled";
    // Second 1098 is 300 after 798, the last empty second, which is why the report names 798 and
    // not the last sale at 99.
    run(600.0, 8, false);
    ASSERT_EQ(watchdog.Problems().size(), 1u) << "one stall, one line";
    EXPECT_NE(watchdog.Problems()[0].find("no customer has been served since second 798 while 8 customers"),
              std::string::npos)
        << watchdog.Problems()[0];
    // One sale at second 1698 ends the stall. The next 301 seconds run from 1699 to 1999 and reach
    // the limit again at 1998.
    run(1.0, 8, true);
    run(SimWatchdog::NO_SALE_SECONDS + 1.0, 5, false);
    EXPECT_EQ(watchdog.Problems().size(), 2u) << "a sale ends the stretch; the next stall is another";
}

class SimWatchdogWorkerTest : public testing_support::ShippedLevelFixture {};

TEST_F(SimWatchdogWorkerTest, AStillWorkerIsReportedWithTheCustomersWaitingForToysNow) {
    Zone& zone = *level->zones.at(0);
    zone.UnlockNurse();
    ASSERT_EQ(zone.activeNurseBehaviours.size(), 1u);
    NurseBehaviour* worker = zone.activeNurseBehaviours[0]->GetComponent<NurseBehaviour>();
    ASSERT_NE(worker, nullptr);
    // Behaviour and agent are both disabled, so the worker stays put while the stepped level goes
    // on bringing customers.
    worker->SetEnabled(false);
    if (worker->agent) worker->agent->SetEnabled(false);
    // A planted value: a report built on this counter instead of a head count would fail the text
    // check at the end.
    zone.SetWaitingCustomersAmount(783);  // as if many had come and gone

    SimWatchdog watchdog;
    // -1 stands for no report yet; 0 would not do, since it is a possible count.
    int waitingAtReport = -1;
    for (int second = 0; second <= static_cast<int>(SimWatchdog::STUCK_SECONDS) + 60 && waitingAtReport < 0;
         ++second) {
        // One second of play for each sample keeps the level's time and the watchdog's in step.
        Step(1.0f);
        watchdog.Sample(session->engine(), second);
        if (watchdog.Problems().empty()) continue;
        waitingAtReport = 0;
        // Counted in the same turn as the report, before another Step can change who is waiting.
        for (const VisitorBehaviour* c : session->engine().FindObjectsOfType<VisitorBehaviour>())
            if (c->GetZone() == &zone && SimWatchdog::WaitsForAToy(*c)) ++waitingAtReport;
    }
    ASSERT_EQ(watchdog.Problems().size(), 1u);
    const std::string& report = watchdog.Problems()[0];
    std::string who = "worker ";
    who += zone.activeNurseBehaviours[0]->name();
    who += " of zone 0";
    EXPECT_TRUE(AnyContains(watchdog.Problems(), who)) << report;
    ASSERT_GT(waitingAtReport, 0) << "nobody queued at the unstocked rack";
    EXPECT_LT(waitingAtReport, 783);
    std::string count = " while ";
    count += std::to_string(waitingAtReport);
    count += " customers waited";
    EXPECT_TRUE(AnyContains(watchdog.Problems(), count)) << report;
}

}  // namespace
