#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/data_folder_lock.h"
#include "platform/engine.h"

/// The options every program that runs the game shares.
struct SessionOptions {
    std::string assetsDir = TOYSHOP_DEFAULT_ASSETS;
    std::string dataDir;
    std::uint64_t seed = 1;
    bool newGame = false;
    /// A game with no tutorial stage yet starts where the tutorial ends (for tests and tools about later
    /// play).
    bool skipTutorial = false;
    bool headless = true;
    /// The game's normal speed (1 = real time), which the start-up comes back to.
    float timeScale = 1.0f;
};

/// One run of the game: the engine on its data folder with the scenes registered and the loading scene
/// opened. Creating a session is a start of the game; destroying it is quitting.
class GameSession {
public:
    /// Starts the game; on bad data, or a data folder another run of the game is using, returns nothing
    /// and sets `error` to the one line to show.
    static std::unique_ptr<GameSession> Start(const SessionOptions& options, std::string& error);
    /// Reads every tuning and level file of `assetsDir` as a start does, without starting anything: empty
    /// when all of them are sound, else the one line naming the file, the JSON path and the problem.
    static std::string CheckData(const std::string& assetsDir);
    ~GameSession();

    platform::Engine& engine() { return *engine_; }

private:
    GameSession() = default;
    /// Moves the progress of the game before aside (a new game).
    static void PutProgressAside();
    // Declared first so that it goes last: the folder stays this run's until the engine has written it.
    platform::DataFolderLock lock_;
    std::unique_ptr<platform::Engine> engine_;
};
