/*
 * Boots the framework in two phases: Awake publishes the shared objects and creates the modules,
 * and Start gives each module its second call and then begins loading the game scene. Static flags
 * guard each phase, so opening the loading scene again does not repeat them.
 */
#include "core/startup/initialiser.h"

#include "core/startup/game_loading_controller.h"
#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/statics.h"

namespace Velmora {

platform::Transform* Initialiser::systemCanvasStatic = nullptr;
platform::GameObject* Initialiser::initialiserGameObject = nullptr;
bool Initialiser::isInititalized = false;
bool Initialiser::isStartInitialized = false;
std::function<void()> Initialiser::showBanner;

TOYSHOP_STATIC_RESET({ Initialiser::ResetStatics(); });

void Initialiser::ResetStatics() {
    showBanner = nullptr;
    systemCanvasStatic = nullptr;
    initialiserGameObject = nullptr;
    isInititalized = false;
    isStartInitialized = false;
}

void Initialiser::Awake() {
    platform::Screen::SetSleepAllowed(false);
    if (isInititalized) return;  // the loading scene was opened again: modules exist already
    isInititalized = true;
    // Marks the object that really ran the modules. A duplicate leaves Awake before this, so its
    // destruction does not clear the shared flag.
    ranCreation = true;
    systemCanvasStatic = systemCanvas;
    initialiserGameObject = &gameObject();
    platform::Engine::Current().DontDestroyOnLoad(gameObject());
    // Must come last, because modules read the system canvas and the initialiser object through
    // the statics set above.
    if (initSettings) initSettings->Init(*this);
}

void Initialiser::Start() {
    Initialise(true);
}

void Initialiser::OnDestroy() {
    if (ranCreation) isInititalized = false;
}

void Initialiser::Initialise(bool loadingScene) {
    if (isStartInitialized) return;
    if (initSettings)
        for (const auto& module : initSettings->initModules)
            if (module) module->StartInit(*this);
    platform::Engine::Current().CreateGameObject("Audio Listener", &transform());
    isStartInitialized = true;
    if (loadingScene) {
        // The hook is looked up when the callback runs, so it may be set after loading has begun.
        GameLoadingController::LoadGameScene([] {
            if (showBanner) showBanner();
        });
    } else {
        ShowBanner();
    }
}

void Initialiser::ShowBanner() {
    if (showBanner) showBanner();
}

}  // namespace Velmora
