#pragma once

#include <functional>
#include <memory>

#include "core/startup/init_module.h"
#include "platform/component.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Velmora {

/// The framework bootstrap of the loading scene: runs the start-up modules once per process and then
/// starts loading the game scene. Its object survives scene loads.
class Initialiser : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Runs every module's StartInit (once per process), then loads the game scene when
    /// `loadingScene` is set, or shows the banner at once when it is not.
    void Initialise(bool loadingScene);

    std::shared_ptr<ProjectInitSettings> initSettings;
    /// The overlay canvas that framework panels (fade panel, floating messages) hang under.
    platform::Transform* systemCanvas = nullptr;

    static platform::Transform* SystemCanvas() { return systemCanvasStatic; }
    static platform::GameObject* InitialiserGameObject() { return initialiserGameObject; }
    static bool IsInititalized() { return isInititalized; }
    static bool IsStartInitialized() { return isStartInitialized; }

    /// What showing the ads banner means; the ads module sets it (kept as a hook so the bootstrap does
    /// not depend on the ad facade).
    static std::function<void()> showBanner;
    /// A new engine is a new process for the bootstrap.
    static void ResetStatics();

private:
    void ShowBanner();

    static platform::Transform* systemCanvasStatic;
    static platform::GameObject* initialiserGameObject;
    static bool isInititalized;
    static bool isStartInitialized;
    bool ranCreation = false;
};

}  // namespace Velmora
