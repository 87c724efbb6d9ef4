#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"

namespace platform {
class AsyncOperation;
class Image;
class Text;
}  // namespace platform

namespace Velmora {

/// Called once the game scene's activation has been allowed.
using SceneLoadingCallback = std::function<void()>;

/// The loading screen: loads the game scene in the background, lets it activate, and fades itself out.
/// It survives the scene change until its fade has ended.
class GameLoadingController : public platform::Component {
public:
    static constexpr float MINIMUM_LOADING_TIME = 0.0f;
    static constexpr float FADE_DURATION = 0.6f;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Starts the loading routine on the loading controller; logs and does nothing without one.
    static void LoadGameScene(SceneLoadingCallback onSceneLoaded);
    /// The game has loaded: the loading routine may end.
    static void MarkAsReadyToHide() { isReadyToHide = true; }
    static bool IsReadyToHide() { return isReadyToHide; }
    static GameLoadingController* Instance() { return loadingController; }
    /// This run is the game's very first start: "FirstStart" was not set when the loading screen set it.
    static bool IsVeryFirstStart() { return veryFirstStart; }

    /// Starts the fade-out and brings time back to normal speed.
    void DisableCanvas();
    void PrivacyPolicyAccepted();
    void PrivacyPolicyDeclined();
    /// Opens the privacy-policy page (its address is a setting).
    void PrivacyPolicy();

    platform::Text* loadingText = nullptr;
    std::vector<platform::Image*> fadeImages;
    std::string privacyPolicyUrl;

    bool isDisabling = false;
    float disableState = 0.0f;
    bool isEnableled = false;

    /// The monetisation wrapper's start-up (banner at the bottom centre), when the game has one.
    static std::function<void()> initialiseMonetisation;
    static void ResetStatics();

private:
    platform::Routine LoadingRoutine();

    static GameLoadingController* loadingController;
    static std::shared_ptr<platform::AsyncOperation> loadingOperation;
    static SceneLoadingCallback onSceneLoadedEvent;
    static bool isReadyToHide;
    static bool veryFirstStart;
};

}  // namespace Velmora
