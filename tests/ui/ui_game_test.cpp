/*
 * Starts the whole game twice on one data directory to check the fade of the very first start. The
 * directory is what carries the memory from one run to the next, and the first session is
 * destroyed before the second begins.
 */
#include "ui/ui_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game_session.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "support/temp_dir.h"
#include "ui/ui_controller.h"

namespace {

// Null when there is no HUD or the HUD has no fade, so assert on it before use.
platform::Image* Fade() {
    UIGame* hud = UIController::GamePage();
    return hud ? hud->AfterCutFadeImage : nullptr;
}

/// Starts the game on `dir` and steps until the HUD's pages are up (the game scene's first frame).
std::unique_ptr<GameSession> StartUntilHud(const testing_support::TempDir& dir) {
    SessionOptions options;
    options.dataDir = dir.path();
    std::string error;
    auto session = GameSession::Start(options, error);
    EXPECT_TRUE(session) << error;
    // Gives up after 600 ticks, 10 seconds of game time, and still returns the session. A failed
    // start skips the loop and returns null.
    for (int i = 0;
         session && i < 600 && !(UIController::GamePage() && UIController::GamePage()->IsPageDisplayed());
         ++i)
        session->engine().Tick(1.0f / 60.0f);
    return session;
}

TEST(HudFirstStart, TheVeryFirstStartOpensOnAFadeThatClearsAndLaterStartsSkipIt) {
    platform::Log::SetEcho(false);
    testing_support::TempDir dir;
    {
        auto session = StartUntilHud(dir);
        ASSERT_TRUE(session);
        ASSERT_NE(Fade(), nullptr);
        EXPECT_TRUE(Fade()->gameObject().activeInHierarchy()) << "the first start opens on it";
        EXPECT_GT(Fade()->color.a, 0.9f);
        // The extra 0.2 seconds keep the check off the exact frame on which the fade ends.
        session->engine().Run(UIGame::AFTER_CUT_HOLD + UIGame::AFTER_CUT_FADE_TIME + 0.2f, 1.0f / 60.0f);
        EXPECT_FALSE(Fade()->gameObject().activeInHierarchy()) << "cleared to the shop";
    }
    auto again = StartUntilHud(dir);
    ASSERT_TRUE(again);
    ASSERT_NE(Fade(), nullptr);
    EXPECT_FALSE(Fade()->gameObject().activeInHierarchy()) << "a later start has no fade";
}

}  // namespace
