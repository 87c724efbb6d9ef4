/*
 * Carries the player from the loading scene to the next one in build order. LoadGameScene starts a
 * routine on the controller registered in Awake; the routine loads in the background, allows
 * activation, runs the caller's callback and starts the fade that Update then plays. The
 * controller's object outlives the scene change and destroys itself once the fade is complete.
 * State that other code asks for, such as the first-start flag, is static and so stays readable
 * after that.
 */
#include "core/startup/game_loading_controller.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/services/application.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Velmora {

GameLoadingController* GameLoadingController::loadingController = nullptr;
std::shared_ptr<platform::AsyncOperation> GameLoadingController::loadingOperation;
SceneLoadingCallback GameLoadingController::onSceneLoadedEvent;
bool GameLoadingController::isReadyToHide = false;
bool GameLoadingController::veryFirstStart = false;
std::function<void()> GameLoadingController::initialiseMonetisation;

TOYSHOP_STATIC_RESET({ GameLoadingController::ResetStatics(); });

void GameLoadingController::ResetStatics() {
    loadingController = nullptr;
    loadingOperation.reset();
    onSceneLoadedEvent = nullptr;
    isReadyToHide = false;
    veryFirstStart = false;
    initialiseMonetisation = nullptr;
}

void GameLoadingController::Awake() {
    loadingController = this;
    platform::Engine::Current().DontDestroyOnLoad(gameObject());
}

void GameLoadingController::Start() {
    PrivacyPolicyAccepted();
    if (initialiseMonetisation) initialiseMonetisation();
}

void GameLoadingController::LoadGameScene(SceneLoadingCallback onSceneLoaded) {
    if (!loadingController) {
        platform::Log::Error("[Loading]: Loading controller is missing!");
        return;
    }
    // Kept in a static slot until the routine takes it, so a further call before then replaces the
    // callback.
    onSceneLoadedEvent = std::move(onSceneLoaded);
    loadingController->StartRoutine(loadingController->LoadingRoutine());
}

// Runs in steps across frames: record the first start, load with activation held back, release it,
// then wait for MarkAsReadyToHide. The fade does not wait for that mark; it starts as soon as
// activation has been allowed.
platform::Routine GameLoadingController::LoadingRoutine() {
    using namespace platform;
    // A mark left from an earlier load would otherwise end the final wait at once.
    isReadyToHide = false;
    SceneManager& scenes = Engine::Current().scenes();
    // The target is relative to the active scene: from build index 0 this loads index 1.
    const int target = scenes.GetActiveScene().buildIndex() + 1;
    if (!scenes.registry().NameAt(target)) Log::Error("[Loading]: First scene is missing!");
    Log::Info("Before Scene Loading From GameloadingCont");

    co_await WaitForSeconds{MINIMUM_LOADING_TIME};

    Log::Info("Scene Loading From GameloadingCont");
    // Written before the game scene exists: the HUD learns from here whether its first-start fade is due.
    veryFirstStart = Prefs::GetInt("FirstStart", 0) == 0;
    // Must follow the read above. On the next launch the stored 1 is found and the first-start
    // flag stays false.
    Prefs::SetInt("FirstStart", 1);
    loadingOperation = scenes.LoadSceneAsync(target);
    if (loadingOperation) {
        // Keeps the loaded scene from taking over until the loop below has seen the load reach
        // 0.9.
        loadingOperation->allowSceneActivation = false;
        // Each poll that finds the load held at 0.9 allows it and restarts the fade, as the loading
        // screen has always done; after the first, the callback slot is empty.
        while (!loadingOperation->isDone()) {
            co_await WaitForSeconds{0.1f};
            if (loadingOperation->progress() >= 0.9f) {
                loadingOperation->allowSceneActivation = true;
                // The slot is emptied before the call, so a later pass of the loop finds nothing
                // to run again.
                SceneLoadingCallback callback = std::move(onSceneLoadedEvent);
                onSceneLoadedEvent = nullptr;
                if (callback) callback();
                co_await NextFrame{};
                Log::Info("Disable Canvas AFter Scene Load!!");
                DisableCanvas();
            }
        }
    }
    while (!isReadyToHide) co_await NextFrame{};
    if (loadingText) loadingText->text = "Done";
    co_await NextFrame{};
}

void GameLoadingController::Update() {
    if (isDisabling) {
        // Progress goes from 0 to 1 over FADE_DURATION: after 0.15 s of the 0.6 s it is 0.25,
        // which gives an alpha of 0.75. A negative value would hold the images opaque until it
        // climbs to 0.
        disableState += platform::Time::deltaTime() / FADE_DURATION;
        const float alpha = disableState < 0.0f ? 1.0f : 1.0f - std::min(disableState, 1.0f);
        for (platform::Image* image : fadeImages)
            if (image) image->color.a = alpha;
        if (disableState >= 1.0f) {
            gameObject().SetActive(false);
            platform::Engine::Current().Destroy(gameObject());
            // From here on LoadGameScene logs an error instead of starting a routine on a
            // destroyed object.
            if (loadingController == this) loadingController = nullptr;
        }
    } else if (!isEnableled) {
        isEnableled = true;
    }
}

void GameLoadingController::DisableCanvas() {
    isDisabling = true;
    // Calling this during a fade starts it again from fully opaque.
    disableState = 0.0f;
    platform::Time::SetTimeScale(platform::Time::normalTimeScale());
}

void GameLoadingController::PrivacyPolicyAccepted() {
    platform::Prefs::SetInt("setConsent", 1);
    platform::Log::Info("privacy policy accepted");
}

void GameLoadingController::PrivacyPolicyDeclined() {
    platform::Prefs::SetInt("setConsent", 0);
}

void GameLoadingController::PrivacyPolicy() {
    if (privacyPolicyUrl.empty()) {
        platform::Log::Warning("[Loading]: no privacy-policy address is set");
        return;
    }
    platform::Application::OpenURL(privacyPolicyUrl);
}

}  // namespace Velmora
