/*
 * Walks navigation agents through a real engine and checks where they end up, frame by frame. Boot
 * makes the engine, a floor and the surface; AddObstacle and AddAgent work on that engine, and the
 * mesh takes in an obstacle once the surface builds or updates it. SetDestination only requests a
 * path, so the tests tick the engine before they look for one. WalkAll holds the agents' positions
 * against the recorded obstacle footprints to catch both arrivals and shortcuts through walls.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Sixty ticks make one simulated second, so the time limits given to WalkAll count simulated time
// and do not depend on the machine's speed.
constexpr float DT = 1.0f / 60.0f;

// A ground rectangle with its sides along x and z. Height plays no part, and the strict
// comparisons leave a point exactly on the edge outside.
struct Footprint {
    Vector3 center;
    Vector3 half;
    bool Contains(const Vector3& p) const {
        return std::fabs(p.x - center.x) < half.x && std::fabs(p.z - center.z) < half.z;
    }
};

// A 40 x 40 room on an engine of its own; obstacles are added as objects.
class NavigationRoom : public ::testing::Test {
protected:
    // Has to run before AddObstacle and AddAgent, since engine and surface are null until then.
    // The floor is a box one unit thick centred at y = -0.5, so its top lies at y = 0 and it spans
    // -20 to 20 along x and z.
    void Boot(bool synchronous = true) {
        EngineConfig config;
        config.dataDir = dir.path();
        config.synchronousNavBuild = synchronous;
        engine = std::make_unique<Engine>(config);
        GameObject& floor = engine->CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.transform().SetLocalScale({40, 1, 40});
        floor.AddComponent<NavMeshWalkable>();
        surface = &engine->CreateGameObject("Level").AddComponent<NavMeshSurface>();
    }
    void TearDown() override { engine.reset(); }

    GameObject& AddObstacle(Vector3 center, Vector3 size, float yaw = 0.0f) {
        GameObject& object = engine->CreateGameObject("Obstacle");
        object.transform().SetPosition(center);
        object.transform().SetRotation(quat::Euler(0, yaw, 0));
        object.transform().SetLocalScale(size);
        object.AddComponent<BoxCollider>().carvesNavMesh = true;
        // Footprint cannot express a turn, so a yawed obstacle is not recorded and WalkAll does
        // not check against it. An unturned one of size {2, 4, 24} at the origin gets halves {1,
        // 2, 12}, covering x from -1 to 1 and z from -12 to 12.
        if (yaw == 0.0f) obstacles.push_back({center, size * 0.5f});
        return object;
    }

    // The position is set before the component is added, so the agent starts out there and not at
    // the origin. With an acceleration of 40 the top speed of 12 takes 0.3 seconds to reach.
    NavMeshAgent& AddAgent(Vector3 position, float stopping = 0.5f) {
        GameObject& object = engine->CreateGameObject("Walker");
        object.SetTag("Visitor");
        object.transform().SetPosition(position);
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        agent.speed = 12.0f;
        agent.acceleration = 40.0f;
        agent.angularSpeed = 720.0f;
        agent.stoppingDistance = stopping;
        return agent;
    }

    bool InsideObstacle(const Vector3& p) const {
        for (const Footprint& f : obstacles)
            if (f.Contains(p)) return true;
        return false;
    }

    // Steps frames until every agent is within its stopping distance of its target; false on time out or when
    // one walked through an obstacle.
    bool WalkAll(const std::vector<NavMeshAgent*>& agents, const std::vector<Vector3>& targets,
                 float seconds) {
        for (float t = 0; t < seconds; t += DT) {
            engine->Tick(DT);
            bool all = true;
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const Vector3 p = agents[i]->transform().position();
                if (InsideObstacle(p)) {
                    ADD_FAILURE() << "agent " << i << " walked through an obstacle at " << p.x << ", " << p.z;
                    return false;
                }
                // Being near the target is not enough: the path must also have ended, or an agent
                // still walking past would count as arrived. The two vectors run in parallel, so
                // targets needs an entry for each agent.
                all &= Distance(p, targets[i]) <= agents[i]->stoppingDistance && !agents[i]->hasPath();
            }
            if (all) return true;
        }
        return false;
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    // Belongs to an object of the current engine, so it is stale after engine.reset() until Boot
    // sets it again.
    NavMeshSurface* surface = nullptr;
    std::vector<Footprint> obstacles;
};

TEST_F(NavigationRoom, AgentWalksAroundAnObstacleToItsDestination) {
    Boot();
    AddObstacle({0, 2, 0}, {2, 4, 24});
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent& agent = AddAgent({-10, 0, 0});
    ASSERT_TRUE(agent.isOnNavMesh());
    const Vector3 target(10, 0, 0);
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.pathPending());

    bool facedTravel = false;
    // One second at 12 units per second covers at most 12 units, while the way around the wall's
    // end is over 31, so the agent is still under way when the path checks below run.
    for (int i = 0; i < 60; ++i) {
        engine->Tick(DT);
        const Vector3 v = agent.velocity();
        // Slow frames are skipped because their direction says little: the speed must exceed 2
        // units per second. A dot product above 0.95 means the object faces within about 18
        // degrees of its travel.
        if (SqrMagnitude(v) > 4.0f && glm::dot(agent.transform().forward(), Normalized(v)) > 0.95f)
            facedTravel = true;
    }
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(facedTravel) << "the object turns toward its velocity";
    EXPECT_GT(agent.remainingDistance(), agent.stoppingDistance);

    ASSERT_TRUE(WalkAll({&agent}, {target}, 10.0f));
    EXPECT_EQ(agent.destination(), target);
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.21f) << "feet on the floor";
}

// Five colliders each differ in one respect, and two should be collected: the plain carving box
// and the ball. The trigger, the box with carvesNavMesh off and the inactive object must leave no
// mark on the floor.
TEST_F(NavigationRoom, OnlyActiveSolidCarvingCollidersAreObstacles) {
    Boot();
    GameObject& carving = AddObstacle({-10, 2, 0}, {4, 4, 4});
    GameObject& trigger = AddObstacle({0, 2, 0}, {4, 4, 4});
    trigger.GetComponent<BoxCollider>()->isTrigger = true;
    AddObstacle({10, 2, 0}, {4, 4, 4}).GetComponent<BoxCollider>()->carvesNavMesh = false;
    GameObject& inactive = AddObstacle({0, 2, 10}, {4, 4, 4});
    inactive.SetActive(false);
    GameObject& ball = engine->CreateGameObject("Ball");
    ball.transform().SetPosition({0, 1, -10});
    ball.AddComponent<SphereCollider>().carvesNavMesh = true;

    const NavBuildInput sources = surface->CollectSources();
    ASSERT_EQ(sources.floors.size(), 1u);
    EXPECT_NEAR(sources.floors[0].halfExtents.x, 20.0f, 1e-4f) << "the floor's box follows its scale";
    ASSERT_EQ(sources.obstacles.size(), 2u);
    EXPECT_EQ(sources.obstacles[0].center, carving.transform().position());
    EXPECT_NEAR(sources.obstacles[1].center.z, -10.0f, 1e-4f);
    ASSERT_TRUE(surface->BuildNavMesh());
    // The carving box covers 2 units each way from this point, so a search reaching 0.5 finds no
    // floor. The same kind of box as a trigger or without carving leaves its own centre walkable.
    EXPECT_FALSE(Navigation::Current().SamplePosition({-10, 0, 0}, 0.5f, nullptr));
    EXPECT_TRUE(Navigation::Current().SamplePosition({0, 0, 0}, 0.3f, nullptr));
    EXPECT_TRUE(Navigation::Current().SamplePosition({10, 0, 0}, 0.3f, nullptr));
}

TEST_F(NavigationRoom, TenAgentsCrossTheRoomAroundObstaclesWithoutGettingStuck) {
    Boot();
    AddObstacle({0, 2, 0}, {3, 4, 10});
    AddObstacle({-6, 2, 9}, {4, 4, 4});
    AddObstacle({6, 2, -9}, {4, 4, 4});
    AddObstacle({6, 2, 10}, {6, 4, 6}, 45.0f);
    ASSERT_TRUE(surface->BuildNavMesh());
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> targets;
    for (int i = 0; i < 10; ++i) {
        // Starts run from z = -15 to 14.7 and each target negates z as well as x, so the routes
        // cross diagonally. Agent 0 goes from (-15, -15) to (15, 15), agent 1 from (15, -11.7) to
        // (-15, 11.7).
        const float z = -15.0f + i * 3.3f;
        // Half start on each side and swap sides, so the streams meet in the middle.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        agents.push_back(&AddAgent({15.0f * side, 0, z}, 1.0f));
        targets.push_back({-15.0f * side, 0, -z});
        ASSERT_TRUE(agents.back()->SetDestination(targets.back()));
    }
    EXPECT_TRUE(WalkAll(agents, targets, 25.0f));
}

TEST_F(NavigationRoom, RebuildSwapsInAndAgentsKeepTheirDestinations) {
    for (bool synchronous : {true, false}) {
        SCOPED_TRACE(synchronous ? "synchronous" : "worker thread");
        // Footprints of the previous pass would otherwise count as walls in this one. The engine
        // is reset before Boot because assigning a new one constructs it while the old one is
        // still alive.
        obstacles.clear();
        engine.reset();
        Boot(synchronous);
        ASSERT_TRUE(surface->BuildNavMesh());
        NavMeshAgent& a = AddAgent({-15, 0, -2});
        NavMeshAgent& b = AddAgent({-15, 0, 3});
        const std::vector<Vector3> targets = {{12, 0, -2}, {12, 0, 3}};
        ASSERT_TRUE(a.SetDestination(targets[0]));
        ASSERT_TRUE(b.SetDestination(targets[1]));
        // Ten ticks at top speed cover at most 2 units, so both agents are still near x = -13 or
        // further back when the obstacle at x = 0 cuts across their straight routes.
        for (int i = 0; i < 10; ++i) engine->Tick(DT);
        ASSERT_LT(a.transform().position().x, -6.0f);

        AddObstacle({0, 2, 0}, {2, 4, 30});
        const int version = Navigation::Current().MeshVersion();
        std::shared_ptr<NavMeshBuildOperation> operation = surface->UpdateNavMesh();
        EXPECT_FALSE(operation->IsDone()) << "never done within the request's own frame";
        // One frame goes by, then the game waits for the worker however long the machine takes, so the
        // agents have walked the same distance when the new mesh comes in on every run.
        engine->Tick(DT);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // No frame is ticked in this loop, so completion has to show through IsDone alone. The
        // deadline is real time and only keeps a stuck build from hanging the test.
        while (!operation->IsDone() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(operation->IsDone());
        EXPECT_TRUE(operation->succeeded());
        EXPECT_EQ(Navigation::Current().MeshVersion(), version + 1);
        EXPECT_EQ(a.destination(), targets[0]);
        EXPECT_EQ(b.destination(), targets[1]);
        // Either state is fine right after the swap: the agent may hold a path or be waiting for a
        // new one, but it must not have dropped its goal.
        EXPECT_TRUE(a.hasPath() || a.pathPending());
        EXPECT_TRUE(WalkAll({&a, &b}, targets, 15.0f));
    }
}

TEST_F(NavigationRoom, StandingAgentLeavesItsTransformAloneAndAMovedParentIsFollowed) {
    Boot();
    ASSERT_TRUE(surface->BuildNavMesh());
    GameObject& holder = engine->CreateGameObject("Holder");
    holder.transform().SetPosition({1.5f, 0, -2.25f});
    holder.transform().SetRotation(quat::Euler(0, 30, 0));
    NavMeshAgent& agent = AddAgent({4, 0, 4});
    Transform& t = agent.transform();
    t.SetParent(&holder.transform());
    ASSERT_TRUE(agent.SetDestination({8, 0, 6}));
    for (int i = 0; i < 240 && (agent.hasPath() || agent.pathPending()); ++i) engine->Tick(DT);
    ASSERT_FALSE(agent.hasPath());
    for (int i = 0; i < 5; ++i) engine->Tick(DT);

    // Standing, the agent writes nothing: the world pose is not even worked out again.
    t.localToWorldMatrix();
    // Both readings of the version follow a localToWorldMatrix call, so pose work still
    // outstanding is finished first and a difference can only come from the ten ticks in between.
    const std::uint64_t version = t.worldVersion();
    const Vector3 standing = t.position();
    for (int i = 0; i < 10; ++i) engine->Tick(DT);
    t.localToWorldMatrix();
    EXPECT_EQ(t.worldVersion(), version);
    EXPECT_EQ(t.position(), standing);

    // A parent moving carries the object, and so slides its agent; what is written back goes through the
    // parent's new pose, so the object stands where its agent does, and then stays there.
    const Vector3 shift(0.5f, 0, 0.25f);
    holder.transform().SetPosition(holder.transform().position() + shift);
    for (int i = 0; i < 3; ++i) engine->Tick(DT);
    EXPECT_LT(Distance(t.position(), standing + shift), 1e-3f);
    const Vector3 moved = t.position();
    for (int i = 0; i < 10; ++i) engine->Tick(DT);
    EXPECT_EQ(t.position(), moved);
}

TEST_F(NavigationRoom, MovingTheObjectSlidesItsAgentAlongWalls) {
    Boot();
    AddObstacle({0, 2, 0}, {2, 4, 24});
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent& agent = AddAgent({-5, 0, 0});
    Transform& t = agent.transform();
    // The player's way: move the transform, the agent keeps it on the walkable area.
    for (int i = 0; i < 30; ++i) {
        // Thirty pushes add up to 12 units along x, enough to carry an unchecked object from -5
        // right through the wall, and 6 along z, most of which must survive as the slide.
        t.SetPosition(t.position() + Vector3(0.4f, 0, 0.2f));
        engine->Tick(DT);
    }
    // The wall's face is at x = -1; 1.2 of clearance and 0.45 of slack put the limit at -1.75.
    EXPECT_LE(t.position().x, -1.0f - 1.2f + 0.45f);
    EXPECT_GT(t.position().z, 4.0f);
    EXPECT_TRUE(Navigation::Current().SamplePosition(t.position(), 0.05f, nullptr));

    agent.Move({0, 0, -100});
    EXPECT_GE(t.position().z, -20.0f + 1.2f - 0.45f) << "Move stops at the floor's edge at once";

    const Vector3 before = t.position();
    // A warp to a point off the floor is refused and must leave the transform as it was. The next
    // one crosses to the far side of the wall, which works because a warp needs no walkable route.
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
    EXPECT_EQ(t.position(), before);
    ASSERT_TRUE(agent.Warp({10, 0, 10}));
    EXPECT_LT(Distance(t.position(), {10, 0, 10}), 0.25f);
    // A jump of the transform teleports the agent rather than sliding it.
    t.SetPosition({-10, 0, 15});
    // The straight line from (10, 10) to (-10, 15) crosses x = 0 at z = 12.5, within the clearance
    // around the wall's end at 12, so a slide would not get through here.
    engine->Tick(DT);
    EXPECT_LT(Distance(t.position(), {-10, 0, 15}), 0.25f);
}

TEST_F(NavigationRoom, AgentIsPlacedOnceTheFirstMeshLandsAndForgetsItsPathWhenDisabled) {
    Boot();
    Log::SetEcho(false);
    NavMeshAgent& agent = AddAgent({3, 0, 3});
    EXPECT_FALSE(agent.isOnNavMesh());
    // Drops whatever adding the agent logged, so the count below covers just the two refused
    // SetDestination calls.
    Log::Clear();
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u) << "one warning, not one per frame";

    std::shared_ptr<NavMeshBuildOperation> operation = surface->UpdateNavMesh();
    engine->Tick(DT);
    EXPECT_TRUE(operation->IsDone()) << "the navigation step lands it without being polled";
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    engine->Tick(DT);
    EXPECT_TRUE(agent.hasPath());

    // Disabling takes the agent off the mesh and drops its path at once, without a tick. Enabling
    // it again puts it back where it stands, but the old destination is not resumed.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.isOnNavMesh());
    const Vector3 parked = agent.transform().position();
    engine->Tick(DT);
    EXPECT_EQ(agent.transform().position(), parked);
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
