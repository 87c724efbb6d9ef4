/*
 * Drives a pooled guide arrow that walks beside a player, and checks its facing, visibility and
 * life cycle. Each test registers an arrow, moves the player or the goal, runs frames so that the
 * controller can react, and then reads the returned case object. The tween and the controller come
 * from the fixture and must exist before the first registration. Arrow counts are read through
 * static calls, so each test relies on starting from a fresh fixture with no arrows left over.
 */
#include "tutorial/navigation_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

using platform::Vector3;
using ArrowCasePtr = NavigationController::ArrowCasePtr;

namespace {

constexpr platform::Color ARROW_COLOR = platform::Color::FromHex(0x33CC66);

// The controller with its pool, a player the arrows walk with and a goal at the origin.
class NavigationControllerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Initialiser").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        engine().CreateGameObject("NavigationController").AddComponent<NavigationController>().Initialise();
        player = &engine().CreateGameObject("Player").transform();
        goal = &engine().CreateGameObject("Goal").transform();
    }
    // Puts the player where its arrow (3 to the left, 3 ahead) is `distance` from the origin along +X.
    void ArrowAtDistance(float distance) {
        // Undoes the arrow's offset of (-3, 0, +3): for a distance of 7 the player stands at (10,
        // 0, -3) and the arrow at (7, 0, 0). The frame that follows lets the controller move the
        // arrow and decide its visibility before a test looks.
        player->SetPosition({distance + 3.0f, 0.0f, -3.0f});
        Frames(1);
    }
    static bool Shown(const ArrowCasePtr& arrow) { return arrow->rendererRef->enabled(); }

    platform::Transform* player = nullptr;
    platform::Transform* goal = nullptr;
};

TEST_F(NavigationControllerTest, ArrowWalksBesideThePlayerInItsColourAndGrowsIn) {
    player->SetPosition({5, 0, 5});
    ArrowCasePtr arrow =
        NavigationController::RegisterArrow(player, Vector3(40, 0, 5), ARROW_COLOR, 7.0f, true);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->arrowTransform->localScale(), Vector3(0.0f));
    // Measured from the player at (5, 0, 5) the goal lies exactly along +X, so the dot product is
    // 1. From the arrow's own spot at (2, 0, 8) it would be about 0.997 and miss this bound.
    EXPECT_GT(glm::dot(arrow->arrowTransform->forward(), Vector3(1, 0, 0)), 0.999f)
        << "turned to the goal at once";
    ASSERT_NE(arrow->rendererRef, nullptr);
    EXPECT_EQ(arrow->rendererRef->GetColor(platform::Material::COLOR), ARROW_COLOR);

    Step(0.5f);
    EXPECT_FLOAT_EQ(arrow->arrowTransform->localScale().x, 1.0f);
    EXPECT_EQ(arrow->arrowTransform->position(), Vector3(2, 0, 8));
    EXPECT_EQ(NavigationController::ActiveArrowsCount(), 1);
}

TEST_F(NavigationControllerTest, ArrowHidesStrictlyInsideItsHideDistance) {
    ArrowCasePtr arrow = NavigationController::RegisterArrow(player, Vector3(0.0f), ARROW_COLOR, 7.0f, false);
    struct Row {
        float distance;
        bool shown;
    };
    // Exactly at the hide distance nothing changes, whichever state the arrow is in.
    const Row rows[] = {{10.0f, true}, {7.0f, true}, {6.9f, false},
                        {7.0f, false}, {7.1f, true}, {0.5f, false}};
    // The rows share one arrow, so their order matters: the first 7.0 is reached while shown, the
    // second while hidden after 6.9. Distance counts from the arrow, not the player, who is about
    // 10.3 away in the 6.9 row.
    for (const Row& row : rows) {
        ArrowAtDistance(row.distance);
        EXPECT_EQ(Shown(arrow), row.shown) << "at distance " << row.distance;
        EXPECT_EQ(arrow->IsVisible(), row.shown);
    }
    EXPECT_FALSE(arrow->IsTargetReached) << "without auto-disable the arrow stays registered";
    EXPECT_EQ(NavigationController::ActiveArrowsCount(), 1);
}

TEST_F(NavigationControllerTest, AutoDisabledArrowGoesBackToThePoolOnceNear) {
    ArrowCasePtr arrow = NavigationController::RegisterArrow(player, goal, ARROW_COLOR, 7.0f, true);
    ArrowAtDistance(7.5f);
    EXPECT_TRUE(arrow->arrowTransform->gameObject().activeSelf());
    ArrowAtDistance(6.5f);
    EXPECT_TRUE(arrow->IsTargetReached);
    EXPECT_FALSE(arrow->arrowTransform->gameObject().activeSelf());
    EXPECT_EQ(NavigationController::ActiveArrowsCount(), 0);
    arrow->DisableArrow();  // a second time does nothing
    EXPECT_TRUE(arrow->IsTargetReached);

    // The same pooled copy comes back shown, although it was put away hidden.
    ArrowCasePtr next =
        NavigationController::RegisterArrow(player, Vector3(-30, 0, 0), ARROW_COLOR, 7.0f, true);
    EXPECT_EQ(next->arrowTransform, arrow->arrowTransform);
    EXPECT_TRUE(Shown(next));
    EXPECT_EQ(NavigationController::ActiveArrowsCount(), 1);
}

TEST_F(NavigationControllerTest, FollowedGoalIsTrackedOnlyWhileTheArrowIsShown) {
    goal->SetPosition({30, 0, 0});
    ArrowCasePtr arrow = NavigationController::RegisterArrow(player, goal, ARROW_COLOR,
                                                             NavigationController::NEVER_HIDE, false);
    goal->SetPosition({0, 0, 30});
    Step(2.0f);
    EXPECT_EQ(arrow->targetPosition, Vector3(0, 0, 30));
    EXPECT_GT(glm::dot(arrow->arrowTransform->forward(), Vector3(0, 0, 1)), 0.95f)
        << "turned towards the new place";

    // A hide distance of 1000 covers the whole scene, so one frame is enough to hide this arrow,
    // with the goal still at (0, 0, 30). That place must survive the goal's next move.
    ArrowCasePtr hidden = NavigationController::RegisterArrow(player, goal, ARROW_COLOR, 1000.0f, false);
    Frames(1);
    ASSERT_FALSE(hidden->IsVisible());
    goal->SetPosition({-30, 0, 0});
    Frames(3);
    EXPECT_EQ(hidden->targetPosition, Vector3(0, 0, 30));
}

TEST_F(NavigationControllerTest, GoalStraightAboveKeepsTheLastFacing) {
    ArrowCasePtr arrow = NavigationController::RegisterArrow(player, Vector3(20, 0, 0), ARROW_COLOR,
                                                             NavigationController::NEVER_HIDE, false);
    Step(1.0f);
    const platform::Quaternion facing = arrow->RotationTarget();
    // The player is still at the origin, so this goal has no horizontal offset from it and gives
    // no direction to turn to. The rotation target must stay equal to the one saved above.
    arrow->UpateData(Vector3(0, 12, 0), NavigationController::NEVER_HIDE, false);
    Step(1.0f);
    EXPECT_EQ(arrow->RotationTarget(), facing);
    EXPECT_GT(glm::dot(arrow->arrowTransform->forward(), Vector3(1, 0, 0)), 0.999f);
}

TEST_F(NavigationControllerTest, ArrowOfAFreedPlayerIsRemoved) {
    ArrowCasePtr arrow = NavigationController::RegisterArrow(player, goal, ARROW_COLOR, 7.0f, true);
    // Fetched before the player goes, so the later check does not depend on what the removed case
    // still points to.
    platform::GameObject& arrowObject = arrow->arrowTransform->gameObject();
    engine().Destroy(player->gameObject());
    Frames(2);
    EXPECT_TRUE(arrow->IsTargetReached);
    EXPECT_FALSE(arrowObject.activeSelf());
    EXPECT_EQ(NavigationController::ActiveArrowsCount(), 0);
}

}  // namespace
