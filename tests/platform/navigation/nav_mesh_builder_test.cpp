/*
 * Builds navigation meshes straight from boxes, with no engine or game objects, and checks the
 * answers the finished mesh gives. Each test fills a NavBuildInput with floors and obstacles,
 * builds it with default settings through BuildOrFail, then asks for paths, nearest points, slides
 * or raycasts. Obstacles are expected to remove floor beyond their own faces, so many limits are a
 * wall's face plus 1.2 of clearance, less 0.45 of slack.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/navigation/nav_crowd.h"

namespace platform {
namespace {

// The centre sits half the thickness below zero, so the walkable top is at y = 0.
NavBox FloorBox(float halfX, float halfZ) {
    NavBox floor;
    floor.center = glm::vec3(0.0f, -0.5f, 0.0f);
    floor.halfExtents = glm::vec3(halfX, 0.5f, halfZ);
    return floor;
}

// The half extents are measured along the box's own axes, before the yaw about y turns it.
NavBox Wall(glm::vec3 center, glm::vec3 half, float yawDegrees = 0.0f) {
    NavBox wall;
    wall.center = center;
    wall.halfExtents = half;
    wall.rotation = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    return wall;
}

// Uses EXPECT because ASSERT macros cannot be used in a function that returns a value. A failed
// build therefore still returns null, and callers must assert on the mesh before using it.
std::unique_ptr<NavMesh> BuildOrFail(const NavBuildInput& input) {
    std::string error;
    auto mesh = NavMeshBuilder::Build(input, NavBuildSettings{}, &error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

TEST(NavMeshBuilder, PathGoesAroundAnObstacle) {
    NavBuildInput input;
    input.floors.push_back(FloorBox(20, 20));
    input.obstacles.push_back(Wall({0, 2, 0}, {1, 2, 12}));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);

    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, &corners), NavMeshPathStatus::PathComplete);
    // Start, end and at least one turn between them; two corners would mean a straight line
    // through the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -10.0f, 0.5f);
    EXPECT_NEAR(corners.back().x, 10.0f, 0.5f);
    // The detour passes the wall's end, kept clear by the agent radius.
    bool passedEnd = false;
    for (const glm::vec3& c : corners) passedEnd |= std::fabs(c.z) >= 12.0f + 1.0f;
    EXPECT_TRUE(passedEnd);
    // The shortest line from (-10, 0) to (10, 0) by way of (0, 12) measures 2 * 15.62 = 31.24, and
    // keeping clear of the wall's end can only make it longer.
    EXPECT_GT(NavMesh::PathLength(corners), 2.0f * std::hypot(10.0f, 12.0f));
}

TEST(NavMeshBuilder, CarvedAreaIsWiderByTheAgentRadiusAndFeetStayOnTheFloor) {
    NavBuildInput input;
    input.floors.push_back(FloorBox(20, 20));
    input.obstacles.push_back(Wall({0, 2, 0}, {1, 2, 12}));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);

    NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f, &hit)) << "inside the obstacle";
    // The point is 0.8 from the wall's face at x = -1, and a reach of 0.2 gets to -2.0, still
    // short of the walkable floor that starts near -2.2.
    EXPECT_FALSE(mesh->SamplePosition({-1.8f, 0, 0}, 0.2f, &hit)) << "within the radius of the obstacle";
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0}, 5.0f, &hit));
    EXPECT_GE(std::fabs(hit.position.x), 1.0f + 1.2f - 0.45f);
    ASSERT_TRUE(mesh->SamplePosition({-8, 1, 5}, 2.0f, &hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.21f);
}

TEST(NavMeshBuilder, ObstacleRotationIsHonoured) {
    NavBuildInput input;
    input.floors.push_back(FloorBox(20, 20));
    // Long along x before the quarter turn, so it ends up long along z.
    input.obstacles.push_back(Wall({0, 2, 0}, {6, 2, 1}, 90.0f));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);
    // After the turn the wall covers z from -6 to 6 but x only from -1 to 1. Ignoring the rotation
    // would swap both answers.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 4.5f}, 0.3f, nullptr));
    EXPECT_TRUE(mesh->SamplePosition({4.5f, 0, 0}, 0.3f, nullptr));
}

TEST(NavMeshBuilder, ObstacleAboveHeadHeightDoesNotCarve) {
    NavBuildInput input;
    input.floors.push_back(FloorBox(20, 20));
    input.obstacles.push_back(Wall({0, 8, 0}, {3, 1, 3}));   // 7..9 up: agents 5 tall pass under
    input.obstacles.push_back(Wall({10, 4, 0}, {2, 1, 2}));  // 3..5 up: head height, blocks
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.3f, nullptr));
    EXPECT_FALSE(mesh->SamplePosition({10, 0, 0}, 0.3f, nullptr));
}

TEST(NavMeshBuilder, NothingWalkableGivesAnEmptyMeshThatAnswersQueries) {
    NavBuildInput empty;
    NavBuildInput carved;
    carved.floors.push_back(FloorBox(5, 5));
    // The obstacle overhangs the 5-unit floor by 1 on each side, so carving leaves nothing, just
    // as with no floor at all.
    carved.obstacles.push_back(Wall({0, 1, 0}, {6, 1, 6}));
    for (const NavBuildInput* input : {&empty, &carved}) {
        auto mesh = BuildOrFail(*input);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->PolygonCount(), 0);
        std::vector<glm::vec3> corners;
        EXPECT_EQ(mesh->CalculatePath({0, 0, 0}, {1, 0, 1}, &corners), NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(corners.empty());
        EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 10.0f, nullptr));
        // The crowd takes over the mesh, so mesh is empty from here on. An agent added to it still
        // gets an id, but is off the mesh, and updating the crowd has to cope with that.
        NavCrowd crowd(std::move(mesh));
        const NavAgentId id = crowd.AddAgent({0, 0, 0}, NavAgentParams{});
        EXPECT_FALSE(crowd.IsOnNavMesh(id));
        EXPECT_FALSE(crowd.SetDestination(id, {1, 0, 1}));
        crowd.Update(0.1f);
    }
}

TEST(NavMeshBuilder, UnreachableTargetGivesAPartialPathToTheNearestPoint) {
    NavBuildInput input;
    input.floors.push_back(FloorBox(20, 20));
    input.obstacles.push_back(Wall({0, 2, 0}, {1, 2, 21}));  // splits the floor in two
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);
    std::vector<glm::vec3> corners;
    ASSERT_EQ(mesh->CalculatePath({-10, 0, 0}, {10, 0, 0}, &corners), NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(corners.empty());
    // The last corner must lie on the start's side of the wall, whose near face is at x = -1.
    EXPECT_LT(corners.back().x, -1.0f);
}

TEST(NavMeshBuilder, MoveAlongSurfaceAndRaycastStopAtWalls) {
    NavBuildInput input;
    input.floors.push_back(FloorBox(20, 20));
    input.obstacles.push_back(Wall({0, 2, 0}, {1, 2, 12}));
    auto mesh = BuildOrFail(input);
    ASSERT_TRUE(mesh);
    // The part of the move that runs into the wall is stopped, while the part along it is kept: z
    // still gets past 1.5 out of 2.
    const glm::vec3 end = mesh->MoveAlongSurface({-5, 0, 0}, {10, 0, 2});
    EXPECT_LT(end.x, -2.0f);
    EXPECT_GT(end.z, 1.5f);
    NavMeshHit hit;
    // True means that something blocked the ray. At z = 15 it passes the wall's end at 12 with
    // room to spare, so the answer is false.
    EXPECT_TRUE(mesh->Raycast({-5, 0, 0}, {5, 0, 0}, &hit));
    EXPECT_LT(hit.position.x, -2.0f);
    EXPECT_FALSE(mesh->Raycast({-5, 0, 15}, {5, 0, 15}, &hit));
}

}  // namespace
}  // namespace platform
