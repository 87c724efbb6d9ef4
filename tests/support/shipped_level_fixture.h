#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/game_session.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/transform.h"
#include "player/player_behavior.h"
#include "support/temp_dir.h"

namespace testing_support {

/// A new game past the tutorial on the shipped data and level, started the way the programs start it, run
/// until the level is up and its walkable mesh is built; the log is kept quiet.
class ShippedLevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        SessionOptions options;
        options.newGame = true;
        // These tests are about the shop past its tutorial.
        options.skipTutorial = true;
        Boot(options);
    }
    /// Quits the running game, if any, and starts one on the fixture's folder with `options`, stepping
    /// until the level has reported itself and its walkable mesh is built (at most 10 s).
    void Boot(SessionOptions options) {
        session.reset();
        options.dataDir = dir.path();
        assetsDir = options.assetsDir;
        std::string error;
        session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
        for (int i = 0; i < 600 && !(LevelController::CurrentLevel() &&
                                     Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated());
             ++i)
            Step(1.0f / 60.0f);
        level = LevelController::CurrentLevel();
        ASSERT_NE(level, nullptr) << "the level never reported itself";
        player = PlayerBehavior::GetBehavior();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override { session.reset(); }

    /// Runs frames; a game that asks to start again (a move to another level) is started again from its
    /// save, as the programs do, and `level` and `player` are the new ones.
    void Step(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            session->engine().Tick(1.0f / 60.0f);
            if (afterEachTick) afterEachTick();
            if (session->engine().restartRequested()) {
                ++restarts;
                SessionOptions options;
                options.assetsDir = assetsDir;
                Boot(options);
                if (!session) return;
            }
        }
    }
    /// Every zone, table, rack level, HR desk, automatic machine and cashier bought, in the zones' order, as
    /// a finished game has them (purchases completed outright, a few seconds stepped between them); the
    /// racks stay at their first level when `rackLevels` is off.
    void BuyEverything(bool rackLevels = true);
    /// Puts the player at `position` the way a teleporting finger would: transform and agent together.
    void MoveTo(const platform::Vector3& position) {
        player->transform().SetPosition(position);
        if (player->agent && player->agent->enabled()) player->agent->Warp(position);
        Step(0.1f);
    }

    TempDir dir;
    /// Called after every frame Step runs, from the first frame of Boot on.
    std::function<void()> afterEachTick;
    std::unique_ptr<GameSession> session;
    Level* level = nullptr;
    PlayerBehavior* player = nullptr;
    /// Starts again that the game asked for during Step.
    int restarts = 0;
    /// The tuning and level data of the running game.
    std::string assetsDir = TOYSHOP_DEFAULT_ASSETS;
};

}  // namespace testing_support
