#include "content/game_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/save/save_controller.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new game puts the old progress aside; a second new game must not replace the first one's backup (the
// only copy of a game the player may still want), and neither may fall back to the other's saves.
TEST(GameSession, ANewGameTwiceKeepsBothEarlierGamesAside) {
    platform::Log::SetEcho(false);
    testing_support::TempDir dir;
    const auto play = [&](bool newGame) {
        SessionOptions options;
        options.dataDir = dir.path();
        options.newGame = newGame;
        std::string error;
        std::unique_ptr<GameSession> session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
        for (int frame = 0; frame < 120 && !Velmora::SaveController::IsSaveLoaded(); ++frame)
            session->engine().Tick(1.0f / 60.0f);
        Velmora::SaveController::ForceSave();
    };
    play(false);
    const std::string first = ReadBytes(dir.File("save"));
    ASSERT_FALSE(first.empty());
    play(true);
    const std::string second = ReadBytes(dir.File("save"));
    EXPECT_EQ(ReadBytes(dir.File("save.bak")), first);
    EXPECT_TRUE(std::filesystem::exists(dir.File("save.1.bak"))) << "the first game's copies went aside too";
    play(true);
    EXPECT_EQ(ReadBytes(dir.File("save.bak")), first) << "the second new game replaced the first backup";
    EXPECT_EQ(ReadBytes(dir.File("save.bak.2")), second);
    EXPECT_TRUE(std::filesystem::exists(dir.File("prefs.json.bak.2")));
}

}  // namespace
