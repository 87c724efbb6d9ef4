/*
 * Checks how routines started on a component advance with the engine's clock, how they wait and
 * nest, and how they end. The fixture builds an engine over a temporary data directory with one
 * host object. Tests start routines on that host, move time with Step or a single Tick, and read
 * counters the routines write by reference. A routine runs up to its first wait inside
 * StartRoutine, so counters start at 1 before time has moved.
 */
#include "platform/routine.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<Engine>(cfg);
        host = &engine->CreateGameObject("host").AddComponent<Host>();
    }
    void Step(float seconds) { engine->Run(seconds, 0.1f); }
    // Declared before the engine so that it is destroyed after it, and the data directory exists
    // for the engine's whole life.
    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    Host* host = nullptr;
};

Routine Count(int& n, float every) {
    for (;;) {
        ++n;
        co_await WaitForSeconds{every};
    }
}

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterItsWait) {
    int n = 0;
    host->StartRoutine(Count(n, 0.5f));
    EXPECT_EQ(n, 1);
    Step(0.4f);
    EXPECT_EQ(n, 1);
    Step(0.2f);
    EXPECT_EQ(n, 2);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroButRealtimeWaitsRun) {
    int scaled = 0, real = 0;
    auto realtime = [](int& n) -> Routine {
        co_await WaitForSecondsRealtime{0.25f};
        ++n;
    };
    host->StartRoutine(Count(scaled, 0.2f));
    host->StartRoutine(realtime(real));
    Time::SetTimeScale(0.0f);
    // At scale zero the scaled count stays at the 1 from its start, while the 0.25 s realtime wait
    // ends within this second.
    Step(1.0f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    std::vector<int> order;
    auto inner = [&]() -> Routine {
        order.push_back(1);
        co_await NextFrame{};
        order.push_back(2);
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        order.push_back(3);
    };
    host->StartRoutine(outer());
    EXPECT_EQ(order, (std::vector<int>{1}));
    // One tick resumes the inner routine, ends it and lets the outer one continue, with no extra
    // frame between 2 and 3.
    engine->Tick(0.016f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitUntilAndStopAndDeactivation) {
    bool flag = false;
    int done = 0;
    // Kept in a named local because a coroutine reaches its captures through the lambda object,
    // which must still exist when the routine resumes.
    auto waiter = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        ++done;
    };
    RoutineHandle h = host->StartRoutine(waiter());
    Step(0.3f);
    EXPECT_EQ(done, 0);
    flag = true;
    engine->Tick(0.016f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(engine->routines().IsRunning(h));

    int n = 0;
    RoutineHandle counting = host->StartRoutine(Count(n, 0.1f));
    host->StopRoutine(counting);
    // Stopping also clears the caller's handle.
    EXPECT_FALSE(counting.valid());
    Step(0.5f);
    EXPECT_EQ(n, 1);

    int m = 0;
    host->StartRoutine(Count(m, 0.1f));
    // Deactivation ends the object's routines rather than pausing them, hence the count of zero.
    host->gameObject().SetActive(false);
    Step(0.5f);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(engine->routines().Count(), 0u);
    EXPECT_FALSE(host->StartRoutine(Count(m, 0.1f)).valid());
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrItsObjectEndsCleanly) {
    int after = 0;
    auto selfStop = [&]() -> Routine {
        co_await NextFrame{};
        host->gameObject().SetActive(false);
        co_await NextFrame{};
        ++after;
    };
    host->StartRoutine(selfStop());
    Step(0.5f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine->routines().Count(), 0u);
}

}  // namespace
