#include "content/game_session.h"

#include "content/game_scenes.h"
#include "content/level/level_content.h"
#include "core/data/data_file.h"
#include "core/save/save_controller.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/time.h"

std::unique_ptr<GameSession> GameSession::Start(const SessionOptions& options, std::string& error) {
    std::shared_ptr<const GameContent> content;
    try {
        content = LoadGameContent(options.assetsDir);
        LevelContent::Register(options.assetsDir, options.skipTutorial);
    } catch (const DataError& e) {
        error = e.what();
        return nullptr;
    }
    if (options.newGame) {
        // A new game starts without the old progress; the old files stay beside it as backups.
        platform::Files::SetDataDir(options.dataDir);
        for (const char* name : {"save", "prefs.json"}) {
            const std::string path = platform::Files::PathInData(name);
            if (platform::Files::Exists(path)) platform::Files::Move(path, path + ".bak");
        }
    }
    auto session = std::unique_ptr<GameSession>(new GameSession());
    platform::EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.headless = options.headless;
    config.synchronousNavBuild = options.headless;
    session->engine_ = std::make_unique<platform::Engine>(config);
    platform::Time::SetNormalTimeScale(options.timeScale);
    platform::Time::SetTimeScale(options.timeScale);
    RegisterGameScenes(*session->engine_, content);
    StartGame(*session->engine_);
    return session;
}

std::string GameSession::CheckData(const std::string& assetsDir) {
    try {
        LoadGameContent(assetsDir);
        LevelContent::Load(assetsDir);
    } catch (const DataError& e) {
        return e.what();
    }
    return {};
}

GameSession::~GameSession() {
    // The last snapshot already handed to the writer must reach the disk before the process ends.
    Velmora::SaveController::WaitForWrites();
    engine_.reset();
}
