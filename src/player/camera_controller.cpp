/*
 * Switches the game's view by giving one virtual camera the high priority and the others the low
 * one, leaving the movement of the real camera to the brain. Awake publishes the instance and
 * builds the index from camera type to list position, and the static functions then work on that
 * shared state. Without a controller, lookups and switches log an error, while SetMainTarget still
 * records the target.
 */
#include "player/camera_controller.h"

#include <map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace {
CameraController* cameraController = nullptr;
// Holds positions in the controller's virtualCameras, so that list must not be reordered or
// shortened after Awake has filled the map.
std::map<CameraType, int> virtualCamerasLink;
platform::Camera* mainCamera = nullptr;
platform::Transform* mainTarget = nullptr;
std::optional<VirtualCameraCase> activeVirtualCamera;
}  // namespace

TOYSHOP_STATIC_RESET({
    cameraController = nullptr;
    virtualCamerasLink.clear();
    mainCamera = nullptr;
    mainTarget = nullptr;
    activeVirtualCamera.reset();
});

std::string CameraTypeName(CameraType type) {
    switch (type) {
        case CameraType::Start:
            return "Start";
        case CameraType::Main:
            return "Main";
        case CameraType::Tutorial:
            return "Tutorial";
        case CameraType::Entrance:
            return "Entrance";
        case CameraType::Dispenser:
            return "Dispenser";
        case CameraType::CharSelection:
            return "CharSelection";
    }
    // Reached only by a value outside the enum, which is then shown as its number.
    return std::to_string(static_cast<int>(type));
}

void CameraController::Awake() {
    cameraController = this;

    platform::Engine& engine = gameObject().engine();
    platform::Transform& root = transform().root();
    engine.DontDestroyOnLoad(root.gameObject());
    // The container needs its own call only when it hangs under a different root from the camera.
    if (virtualCamerasContainer && &virtualCamerasContainer->root() != &root)
        engine.DontDestroyOnLoad(virtualCamerasContainer->root().gameObject());

    mainCamera = GetComponent<platform::Camera>();
    if (!mainCamera) mainCamera = platform::Camera::main();
    if (!cameraBrain) cameraBrain = GetComponent<platform::CameraBrain>();

    virtualCamerasLink.clear();
    for (std::size_t i = 0; i < virtualCameras.size(); ++i) {
        const CameraType type = virtualCameras[i].cameraType;
        // emplace leaves an existing entry alone, so the first camera listed for a type keeps its
        // place.
        if (!virtualCamerasLink.emplace(type, static_cast<int>(i)).second)
            platform::Log::Error("[Camera Controller]: camera type " + CameraTypeName(type) +
                                 " is listed more than once; the first one is used");
    }

    // The brain stays off until SetMainTarget turns it on again. Clearing the active camera
    // matters too: a leftover of the same type would make EnableCamera return before it sets any
    // priority.
    if (cameraBrain) cameraBrain->SetEnabled(false);
    activeVirtualCamera.reset();
    EnableCamera(firstCamera);
}

void CameraController::OnDestroy() {
    // A newer controller may already have taken over in its Awake; destroying the older one must
    // not wipe the newer one's state.
    if (cameraController != this) return;
    cameraController = nullptr;
    virtualCamerasLink.clear();
    mainCamera = nullptr;
    activeVirtualCamera.reset();
}

platform::Camera* CameraController::MainCamera() {
    return mainCamera;
}

platform::Transform* CameraController::MainTarget() {
    return mainTarget;
}

CameraController* CameraController::Instance() {
    return cameraController;
}

std::optional<VirtualCameraCase> CameraController::ActiveVirtualCamera() {
    return activeVirtualCamera;
}

// Returns a copy of the case, but its pointer still leads to the rig's own virtual camera. A
// missing controller and an unknown type end in the same error and an empty case, so callers must
// expect a null camera.
VirtualCameraCase CameraController::GetCamera(CameraType type) {
    if (cameraController) {
        auto it = virtualCamerasLink.find(type);
        if (it != virtualCamerasLink.end()) return cameraController->virtualCameras[it->second];
    }
    platform::Log::Error("[Camera Controller]: there is no camera of type " + CameraTypeName(type));
    return VirtualCameraCase(type, nullptr);
}

void CameraController::EnableCamera(CameraType type) {
    // Asking again for the active type changes nothing and logs nothing, even when no controller
    // exists.
    if (activeVirtualCamera && activeVirtualCamera->cameraType == type) return;
    if (!cameraController) {
        platform::Log::Error("[Camera Controller]: no camera controller to switch to camera " +
                             CameraTypeName(type));
        return;
    }
    auto it = virtualCamerasLink.find(type);
    if (it == virtualCamerasLink.end() || !cameraController->virtualCameras[it->second].virtualCamera) {
        platform::Log::Error("[Camera Controller]: there is no camera of type " + CameraTypeName(type));
        return;
    }

    // Runs only after every check has passed, so a failed request leaves the previous view active.
    // Lowering all cameras before raising the chosen one keeps a single camera at the active
    // priority.
    for (VirtualCameraCase& c : cameraController->virtualCameras)
        if (c.virtualCamera) c.virtualCamera->priority = UNACTIVE_CAMERA_PRIORITY;
    const VirtualCameraCase& chosen = cameraController->virtualCameras[it->second];
    chosen.virtualCamera->priority = ACTIVE_CAMERA_PRIORITY;
    activeVirtualCamera = chosen;
}

void CameraController::SetMainTarget(platform::Transform* node) {
    // Stored before the controller check, so MainTarget() reports the node even while no
    // controller exists.
    mainTarget = node;
    platform::CameraTargetLink::Track(node, &mainTarget);
    if (!cameraController) return;

    platform::CameraBrain* brain = cameraController->cameraBrain;
    // With the brain off while the targets change, its next evaluation cuts to the new place.
    if (brain) brain->SetEnabled(false);
    for (VirtualCameraCase& c : cameraController->virtualCameras) {
        if (!c.virtualCamera) continue;
        c.virtualCamera->SetFollow(node);
        c.virtualCamera->SetLookAt(node);
    }
    if (brain) {
        // A null node clears the targets but leaves the brain where it is.
        if (node) brain->transform().SetPosition(node->position());
        brain->SetEnabled(true);
    }
}
