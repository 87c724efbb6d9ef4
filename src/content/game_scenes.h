#pragma once

#include <memory>
#include <string>

#include "ads/dravix_settings.h"
#include "core/startup/init_module.h"

namespace platform {
class Engine;
}

/// Everything the scenes are built from, read once from the assets folder before the first frame.
struct GameContent {
    std::shared_ptr<Velmora::ProjectInitSettings> initSettings;
    std::string privacyPolicyUrl;
    /// Keys, ad units and addresses of the monetisation component.
    DravixSettings monetisation;
};

/// Reads the tuning and layout data; throws DataError with the one line to show when anything is wrong.
std::shared_ptr<const GameContent> LoadGameContent(const std::string& assetsDir);

/// Registers the game's scenes in build order: "Loading" (0), "Game" (1), then the level scenes.
void RegisterGameScenes(platform::Engine& engine, std::shared_ptr<const GameContent> content);

/// Opens the loading scene; the start-up sequence runs from there on the following frames.
void StartGame(platform::Engine& engine);
