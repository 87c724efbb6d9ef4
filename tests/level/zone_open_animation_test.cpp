/*
 * Checks how a zone changes its look when it opens: materials swapped, barriers shrunk away,
 * decoration shown and the walkable mesh cleared. The tests hang an animation component and its
 * props on a zone through the decorateLevel callback, so nothing they point at exists until
 * BootLevel has built the level. They then open the zone, by purchase or by a direct call, and
 * step time to look at it before, during and after the change. One test restarts the game to see
 * the open look restored, another times the joystick's return.
 */
#include <gtest/gtest.h>

#include "level/level_fixture.h"
#include "level/zone_open_animation.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/time.h"
#include "player/floating_joystick.h"
#include "ui/game_canvas_builder.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace level_testing {
platform::MeshRenderer* AddRenderer(platform::GameObject& object);
// Returns the shared pointer itself, so the EXPECT_EQ checks compare identity: a copy of the right
// colour would still fail.
std::shared_ptr<platform::Material> SharedMaterialOf(const platform::MeshRenderer& renderer);
}  // namespace level_testing

namespace {

using level_testing::AddRenderer;
using level_testing::LevelFixture;
using level_testing::SharedMaterialOf;
using platform::GameObject;
using platform::Vector3;

// Zone 1 is walled off from zone 0 by barrier pieces that carve the walkable mesh; buying it must clear
// them away and let people walk through.
class ZoneOpeningLookTest : public LevelFixture {
protected:
    static constexpr float WALL_X = 24.0f;

    // The callback assigns the fixture's pointers itself, so each build that runs it points them
    // at that build's objects and not at those of an earlier level.
    void SetUp() override {
        LevelFixture::SetUp();
        decorateLevel = [this](Level& built) {
            Zone& zone = *built.zones[1];
            look = &zone.gameObject().AddComponent<SecondZoneOpenAnimation>();
            look->environmentMaterial =
                platform::Material::Create("Open", platform::Color::FromHex(0x33AA33));
            look->environmentDisabledMaterial =
                platform::Material::Create("Locked", platform::Color::FromHex(0x777777));
            GameObject& floor = engine().CreateGameObject("Zone Floor", &zone.transform());
            floorRenderer = AddRenderer(floor);
            look->floorMeshRenderers = {floorRenderer};
            look->activeEnvironmentObject = &engine().CreateGameObject("Open Decoration", &zone.transform());
            barriers = &engine().CreateGameObject("Barriers", &zone.transform());
            look->disabledEnvironmentObject = barriers;
            // Two pieces close the whole width of the floor.
            for (float z : {-16.0f, 16.0f}) {
                GameObject& piece = engine().CreateGameObject("Barrier", &barriers->transform());
                // Centres at z -16 and 16 with a z scale of 32 stretch a unit box over -32..0 and
                // 0..32. The pieces meet at z = 0, the line PathAcross walks along, so a gap there
                // would let the path through.
                piece.transform().SetPosition({WALL_X, 2.0f, z});
                piece.transform().SetLocalScale({2.0f, 4.0f, 32.0f});
                piece.AddComponent<platform::BoxCollider>().carvesNavMesh = true;
                look->disabledObjects.push_back(&piece);
            }
        };
    }

    // The ends at x = 0 and x = 50 lie on either side of WALL_X, so the status alone tells whether
    // the barriers still cut the mesh.
    platform::NavMeshPathStatus PathAcross() {
        return engine().Module<platform::Navigation>().CalculatePath({0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f},
                                                                     nullptr);
    }

    // Not owned, and null until the level is built: read these only after BootLevel.
    SecondZoneOpenAnimation* look = nullptr;
    platform::MeshRenderer* floorRenderer = nullptr;
    GameObject* barriers = nullptr;
};

TEST_F(ZoneOpeningLookTest, BuyingTheZoneShrinksItsBarriersAwayAndOpensTheWayThrough) {
    BootLevel();
    EXPECT_EQ(ZoneAt(1).zoneOpenAnimation, look);
    EXPECT_TRUE(barriers->activeSelf());
    EXPECT_FALSE(look->activeEnvironmentObject->activeSelf());
    EXPECT_EQ(PathAcross(), platform::NavMeshPathStatus::PathPartial)
        << "the barriers block the way while locked";

    ZoneAt(1).OnPurchaseCompleted();
    // Checked before any time passes: the floor is repainted within the purchase call, while the
    // shrinking needs frames.
    EXPECT_EQ(SharedMaterialOf(*floorRenderer), look->environmentMaterial);
    EXPECT_TRUE(look->IsOpening());
    // Has to land inside the shrink. A start delay or a much shorter animation would leave the
    // scale at 32 or 0 and fail the strict bounds below.
    Step(0.15f);
    const float midScale = look->disabledObjects[0]->transform().localScale().z;
    EXPECT_GT(midScale, 0.0f);
    EXPECT_LT(midScale, 32.0f) << "the pieces are shrinking";

    Step(1.0f);
    EXPECT_FALSE(look->IsOpening());
    EXPECT_FALSE(barriers->activeSelf());
    EXPECT_TRUE(look->activeEnvironmentObject->activeSelf());
    for (GameObject* piece : look->disabledObjects) EXPECT_FALSE(piece->activeSelf());
    // The path is asked for only after this, since a mesh still being rebuilt could give the old
    // answer.
    EXPECT_FALSE(Velmora::LevelSystem::NavMeshController::IsNavMeshRecalculating());
    EXPECT_EQ(PathAcross(), platform::NavMeshPathStatus::PathComplete);
}

TEST_F(ZoneOpeningLookTest, AZoneRestoredAsOpenGetsTheOpenLookAtOnce) {
    BootLevel();
    ZoneAt(1).OnPurchaseCompleted();
    // Lets the opening finish before the restart, so the open look seen afterwards comes from the
    // restore and not from a running animation.
    Step(1.5f);
    RestartGame();
    EXPECT_FALSE(barriers->activeSelf());
    EXPECT_TRUE(look->activeEnvironmentObject->activeSelf());
    EXPECT_EQ(SharedMaterialOf(*floorRenderer), look->environmentMaterial);
    EXPECT_FALSE(look->IsOpening());
    EXPECT_EQ(PathAcross(), platform::NavMeshPathStatus::PathComplete);
}

TEST_F(ZoneOpeningLookTest, AnEntranceGivesTheJoystickBackTwoSecondsAfterTheBarriersAreGone) {
    UIController& ui = GameCanvasBuilder::Build();
    ui.Initialise();
    ui.InitialisePages();
    BootLevel();
    // Set after the boot because look is null before it, and before the purchase that starts the
    // opening.
    look->entrance = &ZoneAt(1).transform();
    GameObject& stick = UIController::GamePage()->Joystick()->gameObject();
    ASSERT_TRUE(stick.activeSelf());

    ZoneAt(1).OnPurchaseCompleted();
    float hiddenAt = -1.0f, backAt = -1.0f;
    bool stickWentAway = false;
    // Gives up after 240 frames, leaving backAt at -1 for the assertion below to catch.
    for (int i = 0; i < 60 * 4 && backAt < 0.0f; ++i) {
        Frames(1);
        const float now = platform::Time::time();
        if (hiddenAt < 0.0f && !barriers->activeSelf()) hiddenAt = now;
        if (hiddenAt >= 0.0f && !stick.activeSelf()) stickWentAway = true;
        // The joystick starts out active, so without stickWentAway the first frame would already
        // count as its return.
        if (stickWentAway && stick.activeSelf()) backAt = now;
    }
    ASSERT_GE(hiddenAt, 0.0f);
    EXPECT_TRUE(stickWentAway) << "the player cannot steer while the camera shows the entrance";
    ASSERT_GE(backAt, 0.0f);
    // Both times are sampled once a frame, hence the tolerance.
    EXPECT_NEAR(backAt - hiddenAt, SecondZoneOpenAnimation::ENTRANCE_CAMERA_DELAY, 0.05f);
}

// The starting zone's look repaints walls too and pops its decoration in, each piece within a second.
TEST_F(LevelFixture, TheFirstZoneLookPaintsWallsAndPopsItsDecorationIn) {
    FirstZoneOpenAnimation* look = nullptr;
    platform::MeshRenderer* wall = nullptr;
    std::vector<GameObject*> decoration;
    // Captures the test's locals by reference, so the callback must not run once this test body
    // has ended.
    decorateLevel = [&](Level& built) {
        Zone& zone = *built.zones[0];
        look = &zone.gameObject().AddComponent<FirstZoneOpenAnimation>();
        look->environmentMaterial = platform::Material::Create("Open", platform::Color::white());
        look->environmentDisabledMaterial = platform::Material::Create("Locked", platform::Color::black());
        wall = AddRenderer(engine().CreateGameObject("Wall", &zone.transform()));
        look->wallsMeshRenderers = {wall};
        look->activeEnvironmentObject = &engine().CreateGameObject("Decoration", &zone.transform());
        look->disabledEnvironmentObject = &engine().CreateGameObject("Barriers", &zone.transform());
        for (int i = 0; i < 3; ++i) {
            GameObject& piece =
                engine().CreateGameObject("Piece", &look->activeEnvironmentObject->transform());
            // A scale other than 1 shows that each piece grows back to its own size: ending at 1
            // would miss the 2.0 ± 0.2 checked at the end.
            piece.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
            decoration.push_back(&piece);
        }
        look->activeObjects = decoration;
    };
    BootLevel();
    EXPECT_EQ(SharedMaterialOf(*wall), look->environmentDisabledMaterial);

    // Called directly on the component, so no purchase or payment takes part here.
    look->OnZoneOpened();
    EXPECT_EQ(SharedMaterialOf(*wall), look->environmentMaterial);
    Frames(1);
    EXPECT_LT(decoration[0]->transform().localScale().x, 2.0f) << "pieces start from nothing";
    Step(1.2f);
    EXPECT_FALSE(look->IsOpening());
    EXPECT_FALSE(look->disabledEnvironmentObject->activeSelf());
    for (GameObject* piece : decoration) EXPECT_NEAR(piece->transform().localScale().x, 2.0f, 0.2f);
}

}  // namespace
