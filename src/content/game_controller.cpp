/*
 * Brings the game scene up in two steps. Awake publishes the instance and initialises the save
 * store; Start then initialises the controllers in sequence and announces that the game is loaded.
 * The split lets the controllers find the save ready. Controller pointers left null are skipped.
 */
#include "content/game_controller.h"

#include "core/particles/particles_controller.h"
#include "core/pool/pool_manager.h"
#include "core/save/save_controller.h"
#include "core/save/serializer.h"
#include "core/startup/game_loading_controller.h"
#include "economy/currencies_controller.h"
#include "economy/upgrades_controller.h"
#include "level/level_controller.h"
#include "platform/log.h"
#include "platform/services/application.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "player/camera_controller.h"
#include "player/character_selection_controller.h"
#include "shop/item_controller.h"
#include "tutorial/navigation_controller.h"
#include "tutorial/tutorial_controller.h"
#include "tutorial/tutorial_save.h"
#include "ui/floating_text_controller.h"
#include "ui/player_progress_controller.h"
#include "ui/ui_controller.h"

GameController* GameController::instance = nullptr;

TOYSHOP_STATIC_RESET({ GameController::ResetStatics(); });

void GameController::Awake() {
    instance = this;
    // The save store has to be initialised before the tutorial save is fetched from it on the next
    // line.
    Velmora::SaveController::Initialise(platform::Time::time(), true, false);
    if (auto* tutorial = Velmora::SaveController::GetSaveObject<TutorialSave>("tutorial"))
        platform::Log::Info("Game Controller Tutorial Stage: " +
                            std::string(TutorialStageName(tutorial->TutorialStage)));
    // Overrides whatever the frame-rate module chose.
    platform::Application::SetTargetFrameRate(60);
}

void GameController::Start() {
    InitialiseGame();
}

void GameController::OnDestroy() {
    // If a newer controller has already taken over the pointer, destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void GameController::InitialiseGame() {
    // The order is fixed: later controllers read what earlier ones set up.
    if (poolManager) poolManager->Initialise();
    // The UI is set up in two parts: this call comes early, while InitialisePages waits until the
    // tutorial controller and those before it are initialised.
    if (uiController) uiController->Initialise();
    if (itemController) itemController->Initialise();
    if (currenciesController) currenciesController->Initialise();
    if (upgradesController) upgradesController->Initialise();
    if (navigationController) navigationController->Initialise();
    if (levelController) levelController->Initialise();
    if (particlesController) particlesController->Initialise();
    if (floatingTextController) floatingTextController->Inititalise();
    if (tutorialController) tutorialController->Initialise();
    if (uiController) uiController->InitialisePages();
    if (charSelectionController) charSelectionController->Initialise();
    if (playerProgressController) playerProgressController->Initialise();
    OnGameLoaded();
}

void GameController::OnGameLoaded() {
    Velmora::GameLoadingController::MarkAsReadyToHide();
    // The camera switch is skipped when the scene has no camera controller; the level is told
    // either way.
    if (CameraController::Instance()) CameraController::EnableCamera(::CameraType::Main);
    LevelController::OnGameLoaded();
}

void GameController::AddCash(int amount) {
    CurrenciesController::Add(Currency::Type::Money, amount, true);
}

void GameController::AddSkipits(int amount) {
    CurrenciesController::Add(Currency::Type::SkipIt, amount, true);
}

void GameController::RemoveSave() {
    // isPlaying starts true and this class never clears it, so a tool must set it to false first.
    if (isPlaying) return;
    Velmora::Serializer::DeleteFileAtPDP("save");
}
