/*
 * Checks how walkable-mesh builds are requested, completed and reported by the static
 * NavMeshController. A test requests a build, ticks the engine until the recalculating flag drops,
 * and compares the names gathered in calls, which covers both the set and the order of callbacks.
 * CalculateNavMesh marks the mesh as calculated and releases waiting subscribers, while
 * RecalculateNavMesh runs its own callback and leaves them waiting. Completion is noticed in a
 * tween step, so the scheduler must be running before a request is made.
 */
#include "level/nav_mesh_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "support/temp_dir.h"

using platform::Vector3;
using Velmora::LevelSystem::NavMeshController;

namespace {

// A fixed step turns frame counts into time: 60 ticks are one second.
constexpr float DT = 1.0f / 60.0f;

// A 40 x 40 room with the tween scheduler running and the controller holding the room's surface.
class NavMeshControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        // One test looks for a warning in the log, and a message left by an earlier test must not
        // satisfy it.
        platform::Log::Clear();
        platform::EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(config);
        engine->CreateGameObject("Initialiser").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        platform::GameObject& floor = engine->CreateGameObject("Floor");
        // A slab 1 high centred at y -0.5 has its top at y 0, where the tests sample and walk.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.transform().SetLocalScale({40, 1, 40});
        floor.AddComponent<platform::NavMeshWalkable>();
        level = &engine->CreateGameObject("Level");
        surface = &level->AddComponent<platform::NavMeshSurface>();
        NavMeshController::Initialise(surface);
    }
    // Destroys the engine while calls and the data folder still exist, as pending callbacks point
    // back into this fixture.
    void TearDown() override { engine.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Tick(DT);
    }
    // Steps until no build runs (a synchronous build lands within a frame or two).
    void SettleBuild() {
        // The cap of 30 ticks turns a build that never ends into a failure instead of a hang. The
        // assertion leaves this helper alone, so the calling test carries on with the failure
        // recorded.
        for (int i = 0; i < 30 && NavMeshController::IsNavMeshRecalculating(); ++i) engine->Tick(DT);
        ASSERT_FALSE(NavMeshController::IsNavMeshRecalculating());
    }
    // The name is captured by value because the callback may run frames later, when the argument
    // is gone. Each run appends, so a callback fired twice shows up as a duplicate.
    platform::SimpleCallback Record(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Both pointers refer to objects the engine holds, and they dangle once the level is
    // destroyed.
    platform::GameObject* level = nullptr;
    platform::NavMeshSurface* surface = nullptr;
    std::vector<std::string> calls;
};

TEST_F(NavMeshControllerTest, FirstBuildRunsItsCallbackThenEverySubscriberOnce) {
    NavMeshController::InvokeOrSubscribe(Record("early 1"));
    NavMeshController::InvokeOrSubscribe(Record("early 2"));
    NavMeshController::CalculateNavMesh(Record("build"));
    EXPECT_TRUE(NavMeshController::IsNavMeshRecalculating());
    NavMeshController::InvokeOrSubscribe(Record("during build"));
    EXPECT_TRUE(calls.empty()) << "completion is seen at a tween step, never inside the request";
    EXPECT_FALSE(NavMeshController::IsNavMeshCalculated());

    SettleBuild();
    EXPECT_TRUE(NavMeshController::IsNavMeshCalculated());
    // The request's own callback comes first, then the subscribers in the order they joined,
    // including the one added while the build was running.
    EXPECT_EQ(calls, (std::vector<std::string>{"build", "early 1", "early 2", "during build"}));
    EXPECT_TRUE(platform::Navigation::Current().SamplePosition({0, 0, 0}, 0.5f, nullptr))
        << "the mesh is in use";

    calls.clear();
    NavMeshController::InvokeOrSubscribe(Record("after build"));
    EXPECT_EQ(calls, (std::vector<std::string>{"after build"})) << "runs at once once the mesh is calculated";

    calls.clear();
    NavMeshController::RecalculateNavMesh(Record("rebuild"));
    // A rebuild leaves the mesh marked as calculated, so this subscriber runs at once, ahead of
    // the rebuild's own callback.
    NavMeshController::InvokeOrSubscribe(Record("during rebuild"));
    EXPECT_EQ(calls, (std::vector<std::string>{"during rebuild"}));
    SettleBuild();
    EXPECT_EQ(calls, (std::vector<std::string>{"during rebuild", "rebuild"}))
        << "old subscribers are not called again";
    EXPECT_TRUE(NavMeshController::IsNavMeshCalculated());
}

TEST_F(NavMeshControllerTest, SecondRequestOfTheSameFrameIsDroppedWithItsCallback) {
    enum Kind { FULL, RE };
    struct Row {
        const char* name;
        Kind first, second;
        // Whether the first of the two requests was a full build, the kind that marks the mesh as
        // calculated.
        bool calculatedAfter;
    };
    const Row rows[] = {
        {"full then full", FULL, FULL, true},
        {"full then rebuild", FULL, RE, true},
        {"rebuild then rebuild", RE, RE, false},
        // A store rack's full build arriving during a rebuild: the first build's subscribers keep waiting.
        {"rebuild then full", RE, FULL, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without a reset, the calculated mark from the previous row would make the subscriber
        // below run immediately.
        NavMeshController::Reset();
        calls.clear();
        NavMeshController::InvokeOrSubscribe(Record("subscriber"));
        auto request = [](Kind kind, platform::SimpleCallback callback) {
            if (kind == FULL)
                NavMeshController::CalculateNavMesh(std::move(callback));
            else
                NavMeshController::RecalculateNavMesh(std::move(callback));
        };
        request(row.first, Record("first"));
        // Dropped because a build is already pending. In the last row this loses the full build,
        // so only "first" runs and the mesh stays uncalculated.
        request(row.second, Record("second"));
        SettleBuild();
        // Extra ticks would expose the dropped callback if it were merely late.
        Frames(5);
        const std::vector<std::string> expected = row.calculatedAfter
                                                      ? std::vector<std::string>{"first", "subscriber"}
                                                      : std::vector<std::string>{"first"};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(NavMeshController::IsNavMeshCalculated(), row.calculatedAfter);

        calls.clear();
        // In the rows where the subscriber still waits, it stays silent here too, since a rebuild
        // does not release it.
        NavMeshController::RecalculateNavMesh(Record("later"));
        SettleBuild();
        EXPECT_EQ(calls, (std::vector<std::string>{"later"})) << "a request after the build is accepted";
    }
}

TEST_F(NavMeshControllerTest, ResetStopsTheBuildAndForgetsSubscribers) {
    NavMeshController::InvokeOrSubscribe(Record("subscriber"));
    NavMeshController::CalculateNavMesh(Record("build"));
    NavMeshController::Reset();
    EXPECT_FALSE(NavMeshController::IsNavMeshRecalculating());
    Frames(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(NavMeshController::IsNavMeshCalculated());

    // The old subscriber is missing from the result below, which shows that Reset discarded it and
    // did not just postpone it.
    NavMeshController::CalculateNavMesh(Record("build again"));
    SettleBuild();
    EXPECT_EQ(calls, (std::vector<std::string>{"build again"}));
}

TEST_F(NavMeshControllerTest, ABuildWhoseCaseWasClearedFromTheSchedulerDoesNotBlockLaterRequests) {
    NavMeshController::CalculateNavMesh(Record("lost"));
    // Removes the tween case that would have reported the first build's completion. The controller
    // must notice the loss, or its recalculating flag would turn away later requests. The "lost"
    // callback is gone for good.
    Velmora::Tween::RemoveAll();
    NavMeshController::CalculateNavMesh(Record("build"));
    SettleBuild();
    EXPECT_EQ(calls, (std::vector<std::string>{"build"}));
    EXPECT_TRUE(NavMeshController::IsNavMeshCalculated());
}

TEST_F(NavMeshControllerTest, WithoutASurfaceRequestsAreSkippedWithAWarning) {
    // The surface is a component of this object and goes with it.
    engine->Destroy(*level);
    Frames(1);
    EXPECT_EQ(NavMeshController::NavMeshSurface(), nullptr) << "a freed surface is forgotten";
    // The callback is dropped along with the request, so callers cannot count on it being run when
    // no surface is set.
    NavMeshController::CalculateNavMesh(Record("build"));
    Frames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(NavMeshController::IsNavMeshRecalculating());
    EXPECT_TRUE(platform::Log::Contains("No walkable surface is set"));
}

TEST_F(NavMeshControllerTest, RebuildAfterAnObstacleAppearsRoutesAnAgentAroundIt) {
    NavMeshController::CalculateNavMesh();
    SettleBuild();
    platform::GameObject& walker = engine->CreateGameObject("Walker");
    walker.transform().SetPosition({-15, 0, 0});
    platform::NavMeshAgent& agent = walker.AddComponent<platform::NavMeshAgent>();
    agent.speed = 12.0f;
    agent.acceleration = 40.0f;
    agent.stoppingDistance = 0.5f;
    const Vector3 target(15, 0, 0);
    ASSERT_TRUE(agent.SetDestination(target));
    // The agent is already following a straight path when the wall appears. No second
    // SetDestination follows, so the rebuild itself must lead to a new route.
    Frames(5);

    // A wall across the room with a gap at its far end, as when a counter opens in the agent's way.
    platform::GameObject& wall = engine->CreateGameObject("Wall");
    // The wall covers x -1 to 1 and z -20 to 12. The floor ends at z 20, so the one way past is
    // the 8-wide gap beyond z 12.
    wall.transform().SetPosition({0, 2, -4});
    wall.transform().SetLocalScale({2, 4, 32});
    wall.AddComponent<platform::BoxCollider>().carvesNavMesh = true;
    bool rebuilt = false;
    NavMeshController::RecalculateNavMesh([&] { rebuilt = true; });
    SettleBuild();
    ASSERT_TRUE(rebuilt);

    float furthestZ = 0.0f;
    bool arrived = false;
    // Allows 15 s. The detour is about 39 units, a little over 3 s at speed 12, so running out of
    // time means the agent is stuck.
    for (int i = 0; i < 60 * 15 && !arrived; ++i) {
        engine->Tick(DT);
        const Vector3 p = walker.transform().position();
        // This is the wall's footprint, tested at every tick so that a brief pass through it is
        // caught.
        ASSERT_FALSE(std::fabs(p.x) < 1.0f && p.z < 12.0f) << "walked through the wall at z " << p.z;
        furthestZ = std::max(furthestZ, p.z);
        arrived = platform::Distance(p, target) <= agent.stoppingDistance + 0.05f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_GT(furthestZ, 12.0f) << "went round the wall's open end";
}

}  // namespace
