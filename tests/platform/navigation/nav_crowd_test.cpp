/*
 * Tests agents walking on navigation meshes built from simple floor and obstacle boxes. Helper
 * functions build the rooms and agent settings; each test adds agents to a NavCrowd, gives them
 * destinations and steps the crowd with a fixed time step. SetDestination only files a request,
 * and the next Update finds the path, so many checks depend on whether an Update came in between.
 * The tests cover arrival, walls, swapping the mesh under walking agents, direct moves and warps,
 * giving way in a narrow passage, and the remaining distance.
 */
#include "platform/navigation/nav_crowd.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_builder.h"

namespace platform {
namespace {

// Sixty steps make one second, which is how the step counts in the loops below are to be read.
constexpr float DT = 1.0f / 60.0f;

// The floor's top is at y 0 and it spans -20..20 in x and z. The optional wall covers x -1..1 and
// z -12..12, which leaves a gap 8 units long at either end to walk through.
std::shared_ptr<const NavMesh> Room(bool withWall) {
    NavBuildInput input;
    NavBox floor;
    floor.center = {0, -0.5f, 0};
    floor.halfExtents = {20, 0.5f, 20};
    input.floors.push_back(floor);
    if (withWall) {
        NavBox wall;
        wall.center = {0, 2, 0};
        wall.halfExtents = {1, 2, 12};
        input.obstacles.push_back(wall);
    }
    return NavMeshBuilder::Build(input, NavBuildSettings{});
}

// Repeats the footprint of Room's wall, so the two must change together. It tests the agent's
// centre alone, and a point exactly on a face counts as outside.
bool InsideWall(const glm::vec3& p) {
    return std::fabs(p.x) < 1.0f && std::fabs(p.z) < 12.0f;
}

// Steps until the agent arrives (or the time runs out); returns whether it arrived.
bool WalkUntilArrived(NavCrowd& crowd, NavAgentId id, float seconds, bool* touchedWall = nullptr) {
    for (float t = 0; t < seconds; t += DT) {
        crowd.Update(DT);
        // Looked at before the arrival check, so the final position is covered too. The flag is
        // only ever set, which lets one variable collect contacts over several walks.
        if (touchedWall && InsideWall(crowd.Position(id))) *touchedWall = true;
        if (crowd.HasArrived(id)) return true;
    }
    return false;
}

// At this acceleration full speed takes 12 / 40 = 0.3 s, or 18 steps; the tests choose their
// warm-up and braking times to be longer than that.
NavAgentParams Walker(float stoppingDistance = 0.0f) {
    NavAgentParams params;
    params.speed = 12.0f;
    params.acceleration = 40.0f;
    params.stoppingDistance = stoppingDistance;
    return params;
}

TEST(NavCrowd, AgentReachesItsTargetAndStopsWithinStoppingDistance) {
    for (float stopping : {0.0f, 1.0f, 3.0f}) {
        SCOPED_TRACE(stopping);
        NavCrowd crowd(Room(false));
        const NavAgentId id = crowd.AddAgent({-15, 0, -10}, Walker(stopping));
        const glm::vec3 target(12, 0, 8);
        ASSERT_TRUE(crowd.SetDestination(id, target));
        // The request is accepted but no path exists until the next Update, so pending and having
        // a path are never both true here.
        EXPECT_TRUE(crowd.PathPending(id));
        EXPECT_FALSE(crowd.HasPath(id));
        crowd.Update(DT);
        EXPECT_FALSE(crowd.PathPending(id));
        EXPECT_TRUE(crowd.HasPath(id));
        // With nothing in the way the path is a straight line, so its length must be close to the
        // direct distance.
        EXPECT_NEAR(crowd.RemainingDistance(id), glm::distance(crowd.Position(id), target), 0.5f);

        ASSERT_TRUE(WalkUntilArrived(crowd, id, 10.0f));
        const float distance = glm::distance(crowd.Position(id), target);
        // With a stopping distance of 0 the agent may still be 0.15 away; with 3 it must end
        // between 2.7 and 3 from the target.
        EXPECT_LE(distance, std::max(stopping, 0.15f));
        EXPECT_GE(distance, stopping - 0.3f) << "overshot the stopping distance";
        EXPECT_LE(crowd.RemainingDistance(id), std::max(stopping, 0.15f));
        // Arriving drops the path but keeps the destination, which can still be asked for.
        EXPECT_FALSE(crowd.HasPath(id));
        EXPECT_FALSE(crowd.PathPending(id));
        EXPECT_EQ(crowd.Destination(id), target);

        const glm::vec3 stoppedAt = crowd.Position(id);
        // One more second of updates, to show that an arrived agent neither drifts nor keeps any
        // speed.
        for (int i = 0; i < 60; ++i) crowd.Update(DT);
        EXPECT_LT(glm::distance(crowd.Position(id), stoppedAt), 0.05f);
        EXPECT_LT(glm::length(crowd.Velocity(id)), 0.01f);
    }
}

TEST(NavCrowd, VelocityIsTheWalkOfTheLastUpdateAndZeroAfterATeleport) {
    NavCrowd crowd(Room(false));
    const NavAgentId id = crowd.AddAgent({-15, 0, 0}, Walker());
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0.0f));
    ASSERT_TRUE(crowd.SetDestination(id, {15, 0, 0}));
    // 40 steps are about 0.67 s, so both the speeding up and the steady walk are compared.
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        const glm::vec3 before = crowd.Position(id);
        crowd.Update(DT);
        // On open floor the crowd moves the agent by exactly its new velocity over the step.
        const glm::vec3 walked = (crowd.Position(id) - before) / DT;
        EXPECT_NEAR(crowd.Velocity(id).x, walked.x, 0.05f);
        EXPECT_NEAR(crowd.Velocity(id).z, walked.z, 0.05f);
    }
    EXPECT_GT(crowd.Velocity(id).x, 5.0f);
    const glm::vec3 walking = crowd.Velocity(id);
    // Move shifts the position outside of Update, so the velocity of the last step must stay as it
    // was; Warp, in contrast, clears it.
    ASSERT_TRUE(crowd.Move(id, {0, 0, 1}));
    EXPECT_EQ(crowd.Velocity(id), walking) << "a slide moves the agent, not its velocity";
    ASSERT_TRUE(crowd.Warp(id, {0, 0, 10}));
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0.0f));
}

TEST(NavCrowd, AgentWalksAroundAnObstacle) {
    NavCrowd crowd(Room(true));
    // Start and target face each other across the middle of the wall, so the direct line is
    // blocked and the agent has to go round one end at z 12 or -12.
    const NavAgentId id = crowd.AddAgent({-10, 0, 0}, Walker(0.5f));
    ASSERT_TRUE(crowd.SetDestination(id, {10, 0, 0}));
    bool touchedWall = false;
    ASSERT_TRUE(WalkUntilArrived(crowd, id, 15.0f, &touchedWall));
    EXPECT_FALSE(touchedWall);
    EXPECT_LT(glm::distance(crowd.Position(id), glm::vec3(10, 0, 0)), 0.6f);
}

TEST(NavCrowd, RebuildAfterAnObstacleAppearsRoutesAgentsAroundIt) {
    NavCrowd crowd(Room(false));
    const NavAgentId a = crowd.AddAgent({-10, 0, -2}, Walker(0.5f));
    const NavAgentId b = crowd.AddAgent({-10, 0, 2}, Walker(0.5f));
    ASSERT_TRUE(crowd.SetDestination(a, {10, 0, -2}));
    ASSERT_TRUE(crowd.SetDestination(b, {10, 0, 2}));
    // A third of a second takes the agents about 2 units from x -10: they are moving at speed but
    // are well short of the wall's near face at x -1.
    for (int i = 0; i < 20; ++i) crowd.Update(DT);
    ASSERT_LT(crowd.Position(a).x, -4.0f) << "still short of where the wall will be";
    const glm::vec3 velocityBefore = crowd.Velocity(a);

    // Agents keep their ids, destinations and velocity across the swap, but the old paths belong
    // to the old mesh, so each walking agent is pending again until the next Update.
    crowd.SetMesh(Room(true));
    EXPECT_EQ(crowd.AgentCount(), 2);
    EXPECT_EQ(crowd.Destination(a), glm::vec3(10, 0, -2));
    EXPECT_TRUE(crowd.PathPending(a));
    EXPECT_NEAR(glm::length(crowd.Velocity(a)), glm::length(velocityBefore), 0.01f)
        << "velocity carried over";

    bool touchedWall = false;
    // Both agents move in every Update, so the second may have arrived during the first one's
    // walk; its call then returns after a single step.
    for (NavAgentId id : {a, b}) {
        ASSERT_TRUE(WalkUntilArrived(crowd, id, 15.0f, &touchedWall));
        EXPECT_GT(crowd.Position(id).x, 9.0f);
    }
    EXPECT_FALSE(touchedWall);
}

TEST(NavCrowd, MoveSlidesAlongWallsAndStaysOnTheMesh) {
    // Kept in a variable so that the final positions can be checked against the same mesh the
    // crowd uses.
    auto mesh = Room(true);
    NavCrowd crowd(mesh);
    const NavAgentId id = crowd.AddAgent({-4, 0, 0}, Walker());
    crowd.Update(DT);
    // Pushing into the wall at a slant slides along it.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(crowd.Move(id, {1.0f, 0, 0.5f}));
    glm::vec3 p = crowd.Position(id);
    // Works out at x -1.75, which is clear of the wall's face at -1.
    EXPECT_LE(p.x, -1.0f - 1.2f + 0.45f);
    // Ten pushes of 0.5 add up to 5 along the wall, so more than 4 shows that blocking the x part
    // hardly costs any of the z part.
    EXPECT_GT(p.z, 4.0f);
    EXPECT_TRUE(mesh->SamplePosition(p, 0.05f, nullptr));

    // Off the floor's edge: it stops at the edge, on the mesh.
    ASSERT_TRUE(crowd.Warp(id, {-15, 0, 15}));
    // Unhindered, these pushes would end at x -35, y 30 and z 35. The bounds below come to -19.25
    // and 19.25, just inside the floor's edges, and the upward part must have no effect.
    for (int i = 0; i < 10; ++i) crowd.Move(id, {-2.0f, 3.0f, 2.0f});
    p = crowd.Position(id);
    EXPECT_GE(p.x, -20.0f + 1.2f - 0.45f);
    EXPECT_LE(p.z, 20.0f - 1.2f + 0.45f);
    EXPECT_NEAR(p.y, 0.0f, 0.21f);
    EXPECT_TRUE(mesh->SamplePosition(p, 0.05f, nullptr));
}

TEST(NavCrowd, MoveKeepsThePathAndWarpDropsIt) {
    NavCrowd crowd(Room(false));
    const NavAgentId id = crowd.AddAgent({-10, 0, 0}, Walker());
    ASSERT_TRUE(crowd.SetDestination(id, {10, 0, 0}));
    crowd.Update(DT);
    // A sideways shove in the middle of a walk; the agent keeps both its path and its goal and
    // does not need to be sent again.
    ASSERT_TRUE(crowd.Move(id, {0, 0, 3}));
    EXPECT_TRUE(crowd.HasPath(id));
    EXPECT_EQ(crowd.Destination(id), glm::vec3(10, 0, 0));

    ASSERT_TRUE(crowd.Warp(id, {5, 0, 5}));
    EXPECT_NEAR(glm::distance(crowd.Position(id), glm::vec3(5, 0, 5)), 0.0f, 0.25f);
    EXPECT_FALSE(crowd.HasPath(id));
    // Without a path the remaining distance is 0 and not infinite, unlike the time when a path is
    // still pending.
    EXPECT_EQ(crowd.RemainingDistance(id), 0.0f);

    const glm::vec3 before = crowd.Position(id);
    // The point is 80 units beyond the floor's edge in both directions. A refused warp returns
    // false and must leave the agent exactly where it stood.
    EXPECT_FALSE(crowd.Warp(id, {100, 0, 100})) << "far off the mesh";
    EXPECT_EQ(crowd.Position(id), before);
    EXPECT_TRUE(crowd.IsOnNavMesh(id));
}

TEST(NavCrowd, StoppedAgentBrakesKeepsItsPathAndWalksOnWhenReleased) {
    NavCrowd crowd(Room(false));
    const NavAgentId id = crowd.AddAgent({-15, 0, 0}, Walker(0.5f));
    ASSERT_TRUE(crowd.SetDestination(id, {15, 0, 0}));
    for (int i = 0; i < 30; ++i) crowd.Update(DT);
    crowd.SetStopped(id, true);
    // One second is ample for braking, which takes 0.3 s from full speed.
    for (int i = 0; i < 60; ++i) crowd.Update(DT);
    EXPECT_LT(glm::length(crowd.Velocity(id)), 0.05f);
    EXPECT_TRUE(crowd.HasPath(id));
    // No new SetDestination follows: the agent has to walk on along the path it kept.
    crowd.SetStopped(id, false);
    EXPECT_TRUE(WalkUntilArrived(crowd, id, 10.0f));
}

// Walks one agent through each change of state. Apart from the walk to arrival, the answer is read
// straight after the call that changes it, so the flag has to be right at once and may not wait
// for the next Update.
TEST(NavCrowd, OnlyAnAgentWalkingAPathSamplesItsAvoidance) {
    NavCrowd crowd(Room(false));
    const NavAgentId id = crowd.AddAgent({-15, 0, 0}, Walker(0.5f));
    EXPECT_FALSE(crowd.IsAvoiding(id)) << "placed, with nowhere to go";
    ASSERT_TRUE(crowd.SetDestination(id, {15, 0, 0}));
    EXPECT_TRUE(crowd.IsAvoiding(id)) << "walking";
    for (int i = 0; i < 20; ++i) crowd.Update(DT);
    crowd.SetStopped(id, true);
    EXPECT_FALSE(crowd.IsAvoiding(id)) << "held";
    crowd.SetStopped(id, false);
    EXPECT_TRUE(crowd.IsAvoiding(id)) << "released";
    crowd.SetMesh(Room(true));
    EXPECT_TRUE(crowd.IsAvoiding(id)) << "carried over to a new mesh, still walking";
    ASSERT_TRUE(WalkUntilArrived(crowd, id, 10.0f));
    EXPECT_FALSE(crowd.IsAvoiding(id)) << "arrived";
    ASSERT_TRUE(crowd.SetDestination(id, {-15, 0, 5}));
    EXPECT_TRUE(crowd.IsAvoiding(id)) << "off again";
    crowd.ResetPath(id);
    EXPECT_FALSE(crowd.IsAvoiding(id)) << "path dropped";
    ASSERT_TRUE(crowd.SetDestination(id, {15, 0, 5}));
    ASSERT_TRUE(crowd.Warp(id, {10, 0, -10}));
    EXPECT_FALSE(crowd.IsAvoiding(id)) << "warped, which drops the path";
    // A mesh swap must not set a standing agent walking, just as the swap above had to leave a
    // walking one on its way.
    crowd.SetMesh(Room(false));
    EXPECT_FALSE(crowd.IsAvoiding(id)) << "carried over standing";
}

TEST(NavCrowd, AskingForTheSameDestinationAgainChangesNothing) {
    NavCrowd crowd(Room(false));
    const NavAgentId id = crowd.AddAgent({-10, 0, 0}, Walker(1.0f));
    ASSERT_TRUE(crowd.SetDestination(id, {10, 0, 0}));
    crowd.Update(DT);
    ASSERT_TRUE(crowd.HasPath(id));
    // Repeating the current target returns true but must not throw away the path already found, or
    // a caller repeating it before every Update would keep its agent pending.
    EXPECT_TRUE(crowd.SetDestination(id, {10, 0, 0}));
    EXPECT_FALSE(crowd.PathPending(id)) << "no new request";
    ASSERT_TRUE(WalkUntilArrived(crowd, id, 10.0f));
    // The same holds after arrival: the agent stays arrived and does not set out again for the
    // point it has reached.
    EXPECT_TRUE(crowd.SetDestination(id, {10, 0, 0}));
    EXPECT_TRUE(crowd.HasArrived(id));
    EXPECT_TRUE(crowd.SetDestination(id, {-10, 0, 0}));
    EXPECT_TRUE(crowd.PathPending(id));
    // The floor ends at x 20, so this target is refused, and the request for (-10, 0, 0) stays in
    // force.
    EXPECT_FALSE(crowd.SetDestination(id, {100, 0, 0})) << "no mesh near the target";
    EXPECT_EQ(crowd.Destination(id), glm::vec3(-10, 0, 0)) << "a refused target leaves the old one";
}

// Two blocks with a passage between them running north into an open aisle, as between a rack's dispenser
// and the next rack. The mesh keeps its distance from both sides: of a passage 3.4 wide, a strip 0.8 wide
// is left to walk on, one agent of radius 0.9 at a time.
std::shared_ptr<const NavMesh> Passage(float width) {
    NavBuildInput input;
    NavBox floor;
    floor.center = {0, -0.5f, 0};
    floor.halfExtents = {20, 0.5f, 20};
    input.floors.push_back(floor);
    // For a width of 3.4 the blocks' inner faces lie at x -1.7 and 1.7. Both blocks cover z
    // -16..0, which makes the passage 16 units long.
    for (float side : {-1.0f, 1.0f}) {
        NavBox block;
        block.center = {side * (width / 2.0f + 8.0f), 2, -8};
        block.halfExtents = {8, 2, 8};
        input.obstacles.push_back(block);
    }
    NavBox back;  // the aisle's far side
    // Its near face is at z 6.4, so the aisle is the strip from z 0 to 6.4.
    back.center = {0, 2, 10.4f};
    back.halfExtents = {20, 2, 4};
    input.obstacles.push_back(back);
    return NavMeshBuilder::Build(input, NavBuildSettings{});
}

// Two of these side by side need 4 * 0.9 = 3.6 units, more than the 3.4 of the passage, so they
// cannot pass each other in it.
NavAgentParams Customer() {
    NavAgentParams params = Walker(1.0f);
    params.radius = 0.9f;
    params.speed = 5.0f;
    return params;
}

// Two met head-on in a passage one agent wide and pressed against each other for good; now one stands
// aside, the other pushes it back out of the passage, and both get where they were going.
TEST(NavCrowd, TwoAgentsMeetingInAPassageOneAgentWideBothGetThrough) {
    struct Case {
        glm::vec3 fromSouth, toNorth;  // one walks up the passage and into the aisle
        glm::vec3 fromNorth, toSouth;  // the other comes along the aisle and down the passage
    } cases[] = {
        {{0, 0, -14}, {0, 0, 3}, {0.2f, 0, 4}, {0, 0, -14}},    // straight through
        {{0, 0, -14}, {-14, 0, 3}, {3, 0, 3.5f}, {0, 0, -15}},  // turning west / coming from the east
        {{0.1f, 0, -12}, {12, 0, 2}, {-3, 0, 4}, {0, 0, -15}},  // turning east / coming from the west
    };
    for (const Case& c : cases) {
        // The x of the northern target differs in each case (0, -14 and 12), so it names the case
        // in a failure.
        SCOPED_TRACE(c.toNorth.x);
        NavCrowd crowd(Passage(3.4f));
        const NavAgentId up = crowd.AddAgent(c.fromSouth, Customer());
        const NavAgentId down = crowd.AddAgent(c.fromNorth, Customer());
        // Both are sent off before the first Update, so they set out in the same step and are
        // bound to meet.
        ASSERT_TRUE(crowd.SetDestination(up, c.toNorth));
        ASSERT_TRUE(crowd.SetDestination(down, c.toSouth));
        bool someoneGaveWay = false;
        for (float t = 0; t < 60.0f && !(crowd.HasArrived(up) && crowd.HasArrived(down)); t += DT) {
            crowd.Update(DT);
            // Giving way is a passing state that must be over once both have arrived, so it has to
            // be collected at each step.
            someoneGaveWay = someoneGaveWay || crowd.IsGivingWay(up) || crowd.IsGivingWay(down);
        }
        EXPECT_TRUE(crowd.HasArrived(up));
        EXPECT_TRUE(crowd.HasArrived(down));
        EXPECT_TRUE(someoneGaveWay) << "they cannot pass in the passage otherwise";
        EXPECT_FALSE(crowd.IsGivingWay(up) || crowd.IsGivingWay(down)) << "nobody stands aside once arrived";
    }
}

// A walker pressed against one that stands (no path: a customer on its queue slot) does not make it
// move, and never stands aside itself: only two walkers pressing on each other give way.
TEST(NavCrowd, AWalkerBlockedByAStandingAgentDoesNotGiveWay) {
    // The standing agent is at z -6, inside the passage and directly between the walker at z -14
    // and its target at z 3.
    NavCrowd crowd(Passage(3.4f));
    const NavAgentId standing = crowd.AddAgent({0, 0, -6}, Customer());
    const NavAgentId walker = crowd.AddAgent({0, 0, -14}, Customer());
    ASSERT_TRUE(crowd.SetDestination(walker, {0, 0, 3}));
    // The walker needs under 2 s to cover the 8 units, so it spends most of the 15 s pressing. The
    // checks sit inside the loop because a short spell of giving way would not show at the end.
    for (float t = 0; t < 15.0f; t += DT) {
        crowd.Update(DT);
        ASSERT_FALSE(crowd.IsGivingWay(walker));
        ASSERT_FALSE(crowd.IsGivingWay(standing));
    }
}

TEST(NavCrowd, GrowsPastItsCapacityAndPlacesAgentsWhenAMeshArrives) {
    // The build input has no floor, so there is nowhere to stand, and the capacity of 2 is far
    // below the 12 agents added next.
    NavCrowd crowd(NavMeshBuilder::Build(NavBuildInput{}, NavBuildSettings{}), 2);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(crowd.AddAgent({-15.0f + 2.5f * i, 0, -15}, Walker()));
    // Agents that cannot be placed still get an id and are kept, waiting for a mesh.
    for (NavAgentId id : ids) EXPECT_FALSE(crowd.IsOnNavMesh(id));

    crowd.SetMesh(Room(false));
    for (NavAgentId id : ids) {
        ASSERT_TRUE(crowd.IsOnNavMesh(id));
        // Each walks 25 units straight north in a lane of its own, 2.5 units from the next, so the
        // paths do not cross.
        ASSERT_TRUE(crowd.SetDestination(id, crowd.Position(id) + glm::vec3(0, 0, 25)));
    }
    crowd.RemoveAgent(ids[3]);
    EXPECT_FALSE(crowd.Contains(ids[3]));
    // Brings the count back to 12 after the removal. It stands at x 0 without a destination, in
    // the lane of the agent added at i = 6, which has to get round it.
    const NavAgentId extra = crowd.AddAgent({0, 0, 0}, Walker());
    EXPECT_TRUE(crowd.IsOnNavMesh(extra));
    EXPECT_EQ(crowd.AgentCount(), 12);
    // Five seconds, about twice what 25 units take at speed 12 including the start.
    for (int i = 0; i < 300; ++i) crowd.Update(DT);
    for (NavAgentId id : ids)
        if (id != ids[3]) {
            EXPECT_TRUE(crowd.HasArrived(id)) << id;
        }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Four walls leaving a gap at alternate ends: the way across is a zig-zag of many corners.
std::shared_ptr<const NavMesh> Switchbacks() {
    NavBuildInput input;
    NavBox floor;
    floor.center = {0, -0.5f, 0};
    floor.halfExtents = {20, 0.5f, 20};
    input.floors.push_back(floor);
    // The walls stand at z -10.5, -3.5, 3.5 and 10.5. Even ones cover x -20..12 and leave the gap
    // at the right end, odd ones cover x -12..20 and leave it at the left.
    for (int i = 0; i < 4; ++i) {
        NavBox wall;
        wall.center = {i % 2 == 0 ? -4.0f : 4.0f, 2, -10.5f + 7.0f * static_cast<float>(i)};
        wall.halfExtents = {16, 2, 0.5f};
        input.obstacles.push_back(wall);
    }
    return NavMeshBuilder::Build(input, NavBuildSettings{});
}

TEST(NavCrowd, RemainingDistanceExceedsGivesTheSameAnswerAsTheFullDistance) {
    // Two crowds in lockstep: one is only asked for the distance, the other only whether it exceeds a limit,
    // so neither answer can lean on what the other worked out.
    const std::shared_ptr<const NavMesh> mesh = Switchbacks();
    NavCrowd measured(mesh), asked(mesh);
    // Both points are at x -15 but on opposite sides of all four walls, so each gap has to be used
    // in turn.
    const glm::vec3 start(-15, 0, -16), target(-15, 0, 16);
    const NavAgentId a = measured.AddAgent(start, Walker(1.0f));
    const NavAgentId b = asked.AddAgent(start, Walker(1.0f));
    ASSERT_TRUE(measured.SetDestination(a, target));
    ASSERT_TRUE(asked.SetDestination(b, target));
    // Before the path is known the distance is infinite.
    EXPECT_TRUE(asked.RemainingDistanceExceeds(b, 1000.0f));
    // Infinity is not greater than itself: the comparison is strict even while the path is
    // pending.
    EXPECT_FALSE(asked.RemainingDistanceExceeds(b, std::numeric_limits<float>::infinity()));
    measured.Update(DT);
    asked.Update(DT);
    // Makes sure that the path has many corners; on a nearly straight one, stopping the sum early
    // would hardly be tested.
    ASSERT_GT(measured.PathCorners(a).size(), 8u) << "the path should wind through the switchbacks";

    int frames = 0;
    for (; frames < 1200 && !measured.HasArrived(a); ++frames) {
        const float d = measured.RemainingDistance(a);
        // The floats directly next to d, so an answer that is off by the smallest rounding step
        // shows up. The upper goal of 2d + 1 stays above d even when d is 0.
        const float below = std::nextafter(d, 0.0f), above = std::nextafter(d, 2.0f * d + 1.0f);
        for (float limit : {0.0f, 1.0f, 0.5f * d, below, d, above, 3.0f * d + 1.0f}) {
            SCOPED_TRACE(testing::Message() << "frame " << frames << " distance " << d << " limit " << limit);
            EXPECT_EQ(asked.RemainingDistanceExceeds(b, limit), d > limit);
        }
        // Whatever the short answer kept for this frame is the distance itself, to the bit.
        EXPECT_EQ(asked.RemainingDistance(b), d);
        measured.Update(DT);
        asked.Update(DT);
        // Exact equality is required, and a failure ends the test, because the distances can only
        // be compared while both agents stand on the same spot.
        ASSERT_EQ(measured.Position(a), asked.Position(b));
    }
    EXPECT_TRUE(measured.HasArrived(a)) << "did not get across in " << frames << " frames";
    EXPECT_TRUE(asked.HasArrived(b));
    // Arrival means being within the stopping distance of 1, so a limit of 1 is no longer
    // exceeded.
    EXPECT_FALSE(asked.RemainingDistanceExceeds(b, 1.0f));
}

}  // namespace
}  // namespace platform
