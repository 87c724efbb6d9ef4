#include "content/game_session.h"

#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "content/level/level_content.h"
#include "core/data/data_file.h"
#include "core/save/save_backups.h"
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
    platform::Files::SetDataDir(options.dataDir);
    auto session = std::unique_ptr<GameSession>(new GameSession());
    // Before anything in the folder is touched: a second run must not move or write another's files.
    if (!session->lock_.Acquire(platform::Files::DataDir(), error)) return nullptr;
    if (options.newGame) PutProgressAside();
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

void GameSession::PutProgressAside() {
    // A new game starts without the old progress; the old files stay beside it, each under a name of its
    // own, so a second new game never replaces the backup of the first. The save's own copies go too:
    // the new game must never fall back to the old one's.
    std::vector<std::string> names = {std::string(Velmora::SaveController::SAVE_FILE_NAME), "prefs.json"};
    for (int n = 1; n <= Velmora::SaveBackups::KEEP; ++n)
        names.push_back(Velmora::SaveBackups::Name(std::string(Velmora::SaveController::SAVE_FILE_NAME), n));
    for (const std::string& name : names) {
        const std::string path = platform::Files::PathInData(name);
        if (!platform::Files::Exists(path)) continue;
        const std::string aside = platform::Files::MoveAside(path, path + ".bak");
        if (!aside.empty()) platform::Log::Info("[Game]: new game; " + path + " kept as " + aside);
    }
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
