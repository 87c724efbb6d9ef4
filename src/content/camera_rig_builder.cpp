/*
 * Creates the scene camera and, from the VIEWS table, one virtual camera per row under a shared
 * container. The brain and the controller sit on the real camera's object, and the controller is
 * handed the container, the brain and the list of views, paired by type. It returns the controller
 * by reference, already filled in.
 */
#include "content/camera_rig_builder.h"

#include "platform/engine.h"
#include "player/camera_controller.h"

using namespace platform;

namespace {
struct ViewFraming {
    ::CameraType type;
    const char* name;
    // Added to the followed position: positive y lifts the camera and negative z sets it back.
    // CharSelection is the closest view, at sqrt(10² + 16²), about 19 units.
    Vector3 offset;
    float fieldOfView;
};

// People are about 5 units tall and a zone about 40 × 50: the main view, some 54 units from the player,
// shows about 25 × 45 units of floor around it from above and behind, as on a phone held upright.
constexpr ViewFraming VIEWS[] = {
    {::CameraType::Start, "StartCamera", {0.0f, 46.0f, -34.0f}, 45.0f},
    {::CameraType::Main, "MainCamera", {0.0f, 44.0f, -32.0f}, 45.0f},
    {::CameraType::Tutorial, "TutorialCamera", {0.0f, 30.0f, -22.0f}, 42.0f},
    {::CameraType::Entrance, "EntranceCamera", {0.0f, 40.0f, -32.0f}, 45.0f},
    {::CameraType::Dispenser, "DispenserCamera", {0.0f, 26.0f, -18.0f}, 40.0f},
    {::CameraType::CharSelection, "CharSelectionCamera", {0.0f, 10.0f, -16.0f}, 35.0f},
};
}  // namespace

CameraController& BuildCameraRig() {
    Engine& engine = Engine::Current();
    Engine::BuildScope scope(engine);
    GameObject& cameraObject = engine.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromHex(0xBFE6FF);
    auto& brain = cameraObject.AddComponent<CameraBrain>();
    brain.defaultBlend.time = 0.8f;

    GameObject& container = engine.CreateGameObject("Virtual Cameras");
    auto& controller = cameraObject.AddComponent<CameraController>();
    controller.virtualCamerasContainer = &container.transform();
    controller.cameraBrain = &brain;
    // This type needs a row in VIEWS, or the controller would start on a view it has no camera
    // for.
    controller.firstCamera = ::CameraType::Start;
    for (const ViewFraming& view : VIEWS) {
        GameObject& object = engine.CreateGameObject(view.name, &container.transform());
        auto& virtualCamera = object.AddComponent<VirtualCamera>();
        virtualCamera.followOffset = view.offset;
        virtualCamera.fieldOfView = view.fieldOfView;
        // Registration follows table order, so a new row is enough to add a view.
        controller.virtualCameras.emplace_back(view.type, &virtualCamera);
    }
    return controller;
}
