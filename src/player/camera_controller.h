#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/component.h"

/// The views the game switches between.
enum class CameraType { Start = 0, Main = 1, Tutorial = 2, Entrance = 3, Dispenser = 4, CharSelection = 5 };

/// The name of a camera type ("Main", "Tutorial" …), for log lines.
std::string CameraTypeName(CameraType type);

/// A virtual camera of the rig with the view it stands for.
class VirtualCameraCase {
public:
    /// The view this camera stands for.
    ::CameraType cameraType = ::CameraType::Start;
    /// The rig's virtual camera (none in an empty case).
    platform::VirtualCamera* virtualCamera = nullptr;

    VirtualCameraCase() = default;
    VirtualCameraCase(::CameraType type, platform::VirtualCamera* camera)
        : cameraType(type), virtualCamera(camera) {}

    /// Read-only view of `cameraType`.
    ::CameraType CameraType() const { return cameraType; }
    /// Read-only view of `virtualCamera`.
    platform::VirtualCamera* VirtualCamera() const { return virtualCamera; }
};

/// Sits on the real camera and owns the rig's virtual cameras, one per CameraType: exactly one of them
/// has the active priority, and the brain blends the real camera to it. Every virtual camera follows
/// and looks at the common main target (the player's camera target).
///
/// Set `virtualCamerasContainer`, `cameraBrain`, `firstCamera` and `virtualCameras` in the template
/// builder (inside its build scope): the set-up runs when the component is created.
class CameraController : public platform::Component {
public:
    static constexpr int ACTIVE_CAMERA_PRIORITY = 100;
    static constexpr int UNACTIVE_CAMERA_PRIORITY = 0;

    /// Parent of the virtual cameras (kept across scene loads with the camera).
    platform::Transform* virtualCamerasContainer = nullptr;
    /// Blends the real camera to the active virtual camera.
    platform::CameraBrain* cameraBrain = nullptr;
    /// Active at start-up.
    ::CameraType firstCamera = ::CameraType::Start;
    /// All cameras; each type appears once.
    std::vector<VirtualCameraCase> virtualCameras;

    /// The real camera.
    static platform::Camera* MainCamera();
    /// The common follow and look-at target.
    static platform::Transform* MainTarget();
    /// Makes every virtual camera follow and look at `node`, and jumps the view there instead of blending.
    static void SetMainTarget(platform::Transform* node);
    /// The camera of that type; a type the rig does not have logs an error and gives an empty case.
    static VirtualCameraCase GetCamera(::CameraType type);
    /// Makes the camera of that type the active one (the brain's blend does the transition).
    static void EnableCamera(::CameraType type);
    /// The active camera, if any has been enabled.
    static std::optional<VirtualCameraCase> ActiveVirtualCamera();
    /// The controller, or none before one was created.
    static CameraController* Instance();

    void Awake() override;
    void OnDestroy() override;
    // The process-wide state (the instance `cameraController`, the type → index map
    // `virtualCamerasLink`, `mainCamera`, `mainTarget`, `activeVirtualCamera`) lives in the .cpp.
};
