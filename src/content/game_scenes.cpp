#include "content/game_scenes.h"

#include "ads/dravix.h"
#include "content/camera_rig_builder.h"
#include "content/data_file.h"
#include "content/init_module_factory.h"
#include "core/particles/particles_controller.h"
#include "core/pool/pool_manager.h"
#include "core/startup/game_controller.h"
#include "core/startup/game_loading_controller.h"
#include "core/startup/initialiser.h"
#include "economy/currencies_controller.h"
#include "economy/upgrades_controller.h"
#include "level/level_controller.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/character_selection_controller.h"
#include "shop/item_controller.h"
#include "tutorial/navigation_controller.h"
#include "tutorial/tutorial_controller.h"
#include "ui/floating_text_controller.h"
#include "ui/game_canvas_builder.h"
#include "ui/player_progress_controller.h"

using platform::Engine;
using platform::GameObject;

std::shared_ptr<const GameContent> LoadGameContent(const std::string& assetsDir) {
    auto content = std::make_shared<GameContent>();
    content->initSettings = InitModuleFactory::Load(assetsDir);
    content->privacyPolicyUrl = LoadDataFile(assetsDir, "startup.json").String("privacyPolicyUrl", "");
    const DataNode ads = LoadDataFile(assetsDir, "ads.json");
    std::string error;
    if (!DravixSettings::FromJson(ads.raw(), content->monetisation, error))
        throw DataError(ads.file() + ": " + error);
    return content;
}

namespace {

GameObject& OverlayCanvas(Engine& engine, const std::string& name, int sortingOrder, platform::Transform* parent) {
    GameObject& object = engine.CreateGameObject(name, parent);
    object.AddComponent<platform::RectTransform>();
    object.AddComponent<platform::Canvas>().sortingOrder = sortingOrder;
    return object;
}

void BuildLoadingScene(Engine& engine, const GameContent& content) {
    GameObject& root = engine.CreateGameObject("Initialiser");
    GameObject& systemCanvas = OverlayCanvas(engine, "SystemCanvas", 100, &root.transform());
    auto& initialiser = root.AddComponent<Velmora::Initialiser>();
    initialiser.initSettings = content.initSettings;
    initialiser.systemCanvas = &systemCanvas.transform();

    GameObject& monetisation = engine.CreateGameObject("Dravix");
    monetisation.AddComponent<Dravix>().settings = content.monetisation;

    GameObject& screen = OverlayCanvas(engine, "LoadingScreen", 90, nullptr);
    auto& loading = screen.AddComponent<Velmora::GameLoadingController>();
    loading.privacyPolicyUrl = content.privacyPolicyUrl;
    Velmora::GameLoadingController::initialiseMonetisation = [] {
        if (Dravix::instance) Dravix::instance->Init(platform::BannerPosition::BottomCenter, true);
    };
    GameObject& background = engine.CreateGameObject("Background", &screen.transform());
    background.AddComponent<platform::RectTransform>().Stretch();
    auto& backgroundImage = background.AddComponent<platform::Image>();
    backgroundImage.color = platform::Color::FromHex(0xFFD966);
    GameObject& label = engine.CreateGameObject("LoadingText", &screen.transform());
    auto& labelRect = label.AddComponent<platform::RectTransform>();
    labelRect.SetAnchors({0.5f, 0.2f});
    labelRect.sizeDelta = {800.0f, 120.0f};
    auto& text = label.AddComponent<platform::Text>();
    text.text = "Loading...";
    text.fontSize = 64;
    text.color = platform::Color::FromHex(0x5A3A1A);
    loading.loadingText = &text;
    loading.fadeImages = {&backgroundImage};
}

template <typename T>
T* AddController(Engine& engine, GameObject& root, const char* name) {
    return &engine.CreateGameObject(name, &root.transform()).AddComponent<T>();
}

void BuildGameScene(Engine& engine, const GameContent& /*content*/) {
    GameObject& root = engine.CreateGameObject("GameController");
    auto& game = root.AddComponent<GameController>();
    game.gameSettings = std::make_shared<GameSettings>();
    BuildCameraRig();
    game.poolManager = AddController<Velmora::PoolManager>(engine, root, "PoolManager");
    game.uiController = &GameCanvasBuilder::Build();
    game.particlesController = AddController<Velmora::ParticlesController>(engine, root, "ParticlesController");
    game.itemController = AddController<ItemController>(engine, root, "ItemController");
    game.currenciesController = AddController<CurrenciesController>(engine, root, "CurrenciesController");
    game.upgradesController = AddController<UpgradesController>(engine, root, "UpgradesController");
    game.navigationController = AddController<NavigationController>(engine, root, "NavigationController");
    game.levelController = AddController<LevelController>(engine, root, "LevelController");
    game.floatingTextController = AddController<FloatingTextController>(engine, root, "FloatingTextController");
    game.tutorialController = AddController<TutorialController>(engine, root, "TutorialController");
    game.charSelectionController = AddController<CharacterSelectionController>(engine, root, "CharacterSelection");
    game.playerProgressController = AddController<PlayerProgressController>(engine, root, "PlayerProgress");
}

}  // namespace

void RegisterGameScenes(Engine& engine, std::shared_ptr<const GameContent> content) {
    auto& registry = engine.scenes().registry();
    registry.Add("Loading", [&engine, content](platform::Scene&) { BuildLoadingScene(engine, *content); });
    registry.Add("Game", [&engine, content](platform::Scene&) { BuildGameScene(engine, *content); });
}

void StartGame(Engine& engine) { engine.scenes().LoadScene("Loading"); }
