#pragma once

#include <memory>
#include <string>

#include "platform/component.h"

class LevelController;
class CurrenciesController;
class ItemController;
class UpgradesController;
class FloatingTextController;
class NavigationController;
class TutorialController;
class CharacterSelectionController;
class PlayerProgressController;
class UIController;
class CameraController;
namespace Velmora {
class PoolManager;
class ParticlesController;
}  // namespace Velmora

/// The game's one string setting (an app-store id) that game logic does not read.
struct GameSettings {
    std::string gameId;
};

/// Top of the game scene: opens the save store when created and, on its first frame, initialises every
/// controller in one fixed order, then reports the game loaded.
class GameController : public platform::Component {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The loading screen may hide, the main camera takes over, the level controller hears of it.
    static void OnGameLoaded();
    /// Tool and button entry points; game logic does not call them.
    void AddCash(int amount);
    void AddSkipits(int amount);
    /// Deletes the save file, only while the game is not running (an editing tool).
    void RemoveSave();

    static GameController* Instance() { return instance; }
    static void ResetStatics() { instance = nullptr; }
    static const GameSettings* Settings() { return instance ? instance->gameSettings.get() : nullptr; }

    LevelController* levelController = nullptr;
    Velmora::PoolManager* poolManager = nullptr;
    CurrenciesController* currenciesController = nullptr;
    ItemController* itemController = nullptr;
    UpgradesController* upgradesController = nullptr;
    Velmora::ParticlesController* particlesController = nullptr;
    FloatingTextController* floatingTextController = nullptr;
    UIController* uiController = nullptr;
    NavigationController* navigationController = nullptr;
    TutorialController* tutorialController = nullptr;
    CharacterSelectionController* charSelectionController = nullptr;
    PlayerProgressController* playerProgressController = nullptr;
    std::shared_ptr<GameSettings> gameSettings;
    /// True while the game runs; RemoveSave does nothing then.
    bool isPlaying = true;

private:
    void InitialiseGame();
    static GameController* instance;
};
