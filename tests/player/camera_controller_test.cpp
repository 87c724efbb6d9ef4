/*
 * Exercises the camera controller together with a real engine, brain and virtual cameras. A helper
 * builds the rig, after which the tests drive it through the controller's static calls and read
 * back priorities, targets, log messages and the position of the real camera. Selecting a camera
 * changes priorities, while the brain moves the real camera when the engine ticks. The controller
 * is reached through static state, so a fresh engine must start without any trace of the previous
 * rig.
 */
#include "player/camera_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Listed in the order of the enum values starting at zero, because Of() uses the value as an index
// into the cameras built from this list.
constexpr CameraType ALL_TYPES[] = {CameraType::Start,    CameraType::Main,      CameraType::Tutorial,
                                    CameraType::Entrance, CameraType::Dispenser, CameraType::CharSelection};

// The rig as the game scene holds it: the real camera with brain and controller, and a separate
// container with one virtual camera per type (each placed at its own offset from the target).
class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Drops messages from earlier tests, which Log::Contains could otherwise find.
        Log::Clear();
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
    }
    void TearDown() override { engine.reset(); }

    void BuildRig(std::vector<CameraType> types, CameraType first = CameraType::Start) {
        // Stays open until the function returns, so the scope ends only after the controller's
        // references, first camera and camera list are filled in. Tests can see the start-up
        // results right afterwards, without a tick.
        Engine::BuildScope scope(*engine);
        GameObject& cameraObject = engine->CreateGameObject("Main Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.AddComponent<Camera>();
        brain = &cameraObject.AddComponent<CameraBrain>();
        // Long enough that a single 0.1 s tick after a switch is still inside the blend, which
        // lets a test tell a blend from a cut.
        brain->defaultBlend = {CameraBlendStyle::EaseInOut, 2.0f};
        container = &engine->CreateGameObject("Virtual Cameras");
        controller = &cameraObject.AddComponent<CameraController>();
        controller->virtualCamerasContainer = &container->transform();
        controller->cameraBrain = brain;
        controller->firstCamera = first;
        virtuals.clear();
        for (CameraType type : types) {
            GameObject& vcObject =
                engine->CreateGameObject(CameraTypeName(type) + " Camera", &container->transform());
            VirtualCamera& vc = vcObject.AddComponent<VirtualCamera>();
            // The height identifies the camera: Main, with value 1, sits 11 above the target and
            // Tutorial, with value 2, sits 12 above it.
            vc.followOffset = {0, 10.0f + static_cast<float>(type), -10};
            virtuals.push_back(&vc);
            controller->virtualCameras.emplace_back(type, &vc);
        }
    }
    void BuildFullRig(CameraType first = CameraType::Start) {
        BuildRig({std::begin(ALL_TYPES), std::end(ALL_TYPES)}, first);
    }
    // Valid only for the full rig. With a partial or repeated list the positions no longer match
    // the enum values, so such tests index virtuals directly.
    VirtualCamera* Of(CameraType type) { return virtuals[static_cast<int>(type)]; }
    void ExpectOnlyActive(CameraType type) {
        for (CameraType t : ALL_TYPES)
            EXPECT_EQ(Of(t)->priority, t == type ? CameraController::ACTIVE_CAMERA_PRIORITY
                                                 : CameraController::UNACTIVE_CAMERA_PRIORITY)
                << CameraTypeName(t) << " while " << CameraTypeName(type) << " is active";
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    GameObject* container = nullptr;
    CameraController* controller = nullptr;
    std::vector<VirtualCamera*> virtuals;
};

TEST_F(CameraControllerTest, StartUpActivatesTheFirstCameraWithTheBrainOff) {
    BuildFullRig(CameraType::Start);
    EXPECT_EQ(CameraController::Instance(), controller);
    EXPECT_EQ(CameraController::MainCamera(), camera);
    EXPECT_FALSE(brain->enabled());
    ExpectOnlyActive(CameraType::Start);
    ASSERT_TRUE(CameraController::ActiveVirtualCamera().has_value());
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Start);
    for (CameraType type : ALL_TYPES) {
        const VirtualCameraCase found = CameraController::GetCamera(type);
        EXPECT_EQ(found.CameraType(), type);
        EXPECT_EQ(found.VirtualCamera(), Of(type));
    }
    // Camera and container both survive scene changes.
    Scene* kept = &engine->scenes().dontDestroyOnLoadScene();
    EXPECT_EQ(camera->gameObject().scene(), kept);
    EXPECT_EQ(container->scene(), kept);
    // The virtual cameras are children of the container and move to the kept scene with it.
    EXPECT_EQ(Of(CameraType::Main)->gameObject().scene(), kept);
}

TEST_F(CameraControllerTest, EnableCameraGivesExactlyOneCameraTheActivePriority) {
    BuildFullRig();
    // Visits each type, returns to Main after other cameras, and ends on Start, which was active
    // at the beginning. The check after each switch also proves that the previous camera was
    // lowered again.
    for (CameraType type :
         {CameraType::Main, CameraType::Tutorial, CameraType::CharSelection, CameraType::Main,
          CameraType::Entrance, CameraType::Dispenser, CameraType::Start}) {
        CameraController::EnableCamera(type);
        ExpectOnlyActive(type);
        EXPECT_EQ(CameraController::ActiveVirtualCamera()->VirtualCamera(), Of(type));
    }
}

TEST_F(CameraControllerTest, EnablingTheActiveTypeDoesNotTouchPriorities) {
    BuildFullRig();
    CameraController::EnableCamera(CameraType::Main);
    // A marker value: if the repeated call below rewrote the priorities, this camera would go back
    // to the inactive one.
    Of(CameraType::Tutorial)->priority = 7;
    CameraController::EnableCamera(CameraType::Main);
    EXPECT_EQ(Of(CameraType::Tutorial)->priority, 7);
    EXPECT_EQ(Of(CameraType::Main)->priority, CameraController::ACTIVE_CAMERA_PRIORITY);
}

TEST_F(CameraControllerTest, SetMainTargetPointsEveryCameraAtItAndJumpsThere) {
    BuildFullRig();
    GameObject& target = engine->CreateGameObject("[CameraTarget]");
    target.transform().SetPosition({5, 0, 8});
    engine->Tick(0.1f);
    EXPECT_EQ(camera->transform().position(), Vector3(0, 0, 0));  // brain off: nothing moves yet

    CameraController::SetMainTarget(&target.transform());
    EXPECT_EQ(CameraController::MainTarget(), &target.transform());
    for (VirtualCamera* vc : virtuals) {
        EXPECT_EQ(vc->Follow(), &target.transform());
        EXPECT_EQ(vc->LookAt(), &target.transform());
    }
    EXPECT_TRUE(brain->enabled());
    // Read without a tick: the real camera is put on the target's own position at once, and the
    // follow offset comes in with the next tick.
    EXPECT_EQ(camera->transform().position(), Vector3(5, 0, 8));

    // The game reports loaded: the Main camera takes over with a cut, not the 2 s blend.
    CameraController::EnableCamera(CameraType::Main);
    engine->Tick(0.1f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), Of(CameraType::Main));
    // The target at (5, 0, 8) plus Main's offset (0, 11, −10).
    EXPECT_EQ(camera->transform().position(), Vector3(5, 11, -2));

    // A later switch blends.
    CameraController::EnableCamera(CameraType::Tutorial);
    engine->Tick(0.1f);
    EXPECT_TRUE(brain->IsBlending());
    // Both cameras follow the same target and differ only in height, so a running blend must lie
    // strictly between 11 and 12.
    EXPECT_GT(camera->transform().position().y, 11.0f);
    EXPECT_LT(camera->transform().position().y, 12.0f);

    // A new target (the next level's player) cuts again.
    GameObject& next = engine->CreateGameObject("[CameraTarget] 2");
    next.transform().SetPosition({-20, 0, 0});
    CameraController::SetMainTarget(&next.transform());
    engine->Tick(0.1f);
    EXPECT_FALSE(brain->IsBlending());
    // The blend to Tutorial had barely begun, yet the camera is already at Tutorial's full offset
    // (0, 12, −10) from the new target.
    EXPECT_EQ(camera->transform().position(), Vector3(-20, 12, -10));
}

TEST_F(CameraControllerTest, ReleasedTargetIsForgotten) {
    BuildFullRig();
    GameObject& target = engine->CreateGameObject("[CameraTarget]");
    CameraController::SetMainTarget(&target.transform());
    engine->Destroy(target);
    // Destruction takes effect at the end of the frame, so the tick is needed before looking for
    // cleared references.
    engine->Tick(0.1f);
    EXPECT_EQ(CameraController::MainTarget(), nullptr);
    for (VirtualCamera* vc : virtuals) EXPECT_EQ(vc->Follow(), nullptr);
}

TEST_F(CameraControllerTest, MissingAndRepeatedTypesAreLoggedAndSkipped) {
    BuildRig({CameraType::Start, CameraType::Main, CameraType::Main});
    EXPECT_TRUE(Log::Contains("[Camera Controller]: camera type Main is listed more than once"));
    // The first entry of a repeated type wins; the second Main camera, virtuals[2], is skipped.
    EXPECT_EQ(CameraController::GetCamera(CameraType::Main).VirtualCamera(), virtuals[1]);

    // Asking for a type that is not in the rig logs a message and leaves the current camera and
    // its priority as they were.
    CameraController::EnableCamera(CameraType::Dispenser);
    EXPECT_TRUE(Log::Contains("[Camera Controller]: there is no camera of type Dispenser"));
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Start);
    EXPECT_EQ(virtuals[0]->priority, CameraController::ACTIVE_CAMERA_PRIORITY);
    EXPECT_EQ(CameraController::GetCamera(CameraType::Tutorial).VirtualCamera(), nullptr);
}

TEST_F(CameraControllerTest, ARestartForgetsTheRig) {
    BuildFullRig();
    // Reset first, since assigning alone would construct the new engine while the old one still
    // exists. The fixture's raw pointers into the old rig dangle from here on, so the checks below
    // use the static calls.
    engine.reset();
    EngineConfig config;
    config.dataDir = dir.path();
    engine = std::make_unique<Engine>(config);
    EXPECT_EQ(CameraController::Instance(), nullptr);
    EXPECT_EQ(CameraController::MainCamera(), nullptr);
    EXPECT_FALSE(CameraController::ActiveVirtualCamera().has_value());
    // Without a controller the call must log and return rather than fail.
    CameraController::EnableCamera(CameraType::Main);
    EXPECT_TRUE(Log::Contains("[Camera Controller]: no camera controller"));
}

}  // namespace
