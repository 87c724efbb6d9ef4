/*
 * Runs whole sessions on a temporary folder and checks the way from the loading scene to the game
 * scene. Time moves only when a test ticks the engine, so waits are written as frame counts at 60
 * per second. Progress is read from the active scene, from objects found by name and from the
 * shared log, whose line order stands for the order of start-up steps. The last test feeds broken
 * start-up files to the same entry point and expects no session and a precise error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/game_controller.h"
#include "content/game_session.h"
#include "core/startup/game_loading_controller.h"
#include "core/startup/initialiser.h"
#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/application.h"
#include "platform/time.h"
#include "player/camera_controller.h"
#include "support/temp_dir.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using platform::Log;

namespace {

// Members are destroyed in reverse order, so the session ends before the temporary folder it uses
// is removed.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The log is static and outlives a session, so lines of an earlier test would otherwise be
        // found by LineIndex and Log::Count.
        Log::Clear();
    }
    void Boot() {
        SessionOptions options;
        options.dataDir = dir.path();
        std::string error;
        session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
    }
    platform::Engine& engine() { return session->engine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Tick(1.0f / 60.0f);
    }
    // Returns the index of the first line whose whole text equals the argument, or npos. Equality
    // matters: "Before Scene Loading From GameloadingCont" contains "Scene Loading From
    // GameloadingCont", so a substring search would give both the same index and the order check
    // would fail.
    std::size_t LineIndex(const std::string& fragment) {
        const auto lines = Log::Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == fragment) return i;
        return std::string::npos;
    }

    testing_support::TempDir dir;
    std::unique_ptr<GameSession> session;
};

TEST_F(StartupTest, BootsFromLoadingIntoGameAndTheLoadingScreenFadesAway) {
    Boot();
    Frames(2);
    EXPECT_EQ(engine().scenes().GetActiveScene().name(), "Loading");
    EXPECT_TRUE(Velmora::Initialiser::IsInititalized());
    EXPECT_TRUE(Velmora::Initialiser::IsStartInitialized());
    ASSERT_NE(Velmora::Tween::Instance(), nullptr);
    // 30 frames are 0.5 s, well past the 0.1 s wait before the first poll but short of the end of
    // the fade.
    Frames(30);
    EXPECT_EQ(engine().scenes().GetActiveScene().name(), "Game");
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_TRUE(Velmora::GameLoadingController::IsReadyToHide());
    // The fade lasts 0.6 s from the frame after activation; the loading screen is gone after it.
    Frames(60);
    EXPECT_EQ(engine().Find("LoadingScreen"), nullptr);
    EXPECT_EQ(platform::Prefs::GetInt("FirstStart"), 1);
    EXPECT_EQ(platform::Prefs::GetInt("setConsent"), 1);
    EXPECT_EQ(platform::Application::TargetFrameRate(), 60);
    EXPECT_NE(engine().Find("Initialiser"), nullptr);  // survives the scene change
    auto active = CameraController::ActiveVirtualCamera();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->cameraType, ::CameraType::Main);
    ASSERT_NE(UIController::GamePage(), nullptr);
    EXPECT_TRUE(UIController::GamePage()->gameObject().activeInHierarchy());

    const auto before = LineIndex("Before Scene Loading From GameloadingCont");
    const auto loading = LineIndex("Scene Loading From GameloadingCont");
    const auto disable = LineIndex("Disable Canvas AFter Scene Load!!");
    const auto saveLoaded = LineIndex("[Save Controller]: Save is loaded!");
    ASSERT_NE(loading, std::string::npos);
    ASSERT_NE(before, std::string::npos);
    EXPECT_LT(before, loading);
    EXPECT_LT(loading, saveLoaded);
    EXPECT_NE(disable, std::string::npos);
    EXPECT_EQ(Log::Count(platform::LogLevel::Error), 0u);
}

TEST_F(StartupTest, GameSceneActivatesAtTheFirstPollAndTheFadeTakesSixTenths) {
    Boot();
    // Minus one means "not seen yet"; game time starts at zero or later, so the assertions after
    // the loop can tell a missing event from an early one.
    float loadStarted = -1.0f, activated = -1.0f, screenGone = -1.0f;
    // Takes the time inside the tick that loads the scene, while the other two times are read
    // after a tick. The tolerances below allow for this difference of about a frame.
    engine().scenes().sceneLoaded.Add([&](platform::Scene& scene, platform::LoadSceneMode) {
        if (scene.name() == "Game") activated = platform::Time::time();
    });
    // At most 120 frames, or 2 s, so a loading screen that never goes ends in a failed assertion
    // instead of an endless loop.
    for (int frame = 0; frame < 120 && screenGone < 0.0f; ++frame) {
        engine().Tick(1.0f / 60.0f);
        if (loadStarted < 0.0f && LineIndex("Scene Loading From GameloadingCont") != std::string::npos)
            loadStarted = platform::Time::time();
        // Waits for activation first, since a frame in which the screen did not exist yet would
        // otherwise count as the end of the fade.
        if (activated >= 0.0f && !engine().Find("LoadingScreen")) screenGone = platform::Time::time();
    }
    // With frames of about 0.0167 s, activation may come 0.075 to 0.125 s after the load starts,
    // and the screen may go 0.575 to 0.658 s after activation.
    ASSERT_GE(loadStarted, 0.0f);
    ASSERT_GE(activated, 0.0f);
    ASSERT_GE(screenGone, 0.0f);
    // The first poll comes 0.1 s after the load starts and finds it held at 0.9.
    EXPECT_NEAR(activated - loadStarted, 0.1f, 1.5f / 60.0f);
    // The fade starts the frame after activation and lasts 0.6 s.
    EXPECT_NEAR(screenGone - activated, 0.6f + 1.0f / 60.0f, 2.5f / 60.0f);
}

// toyshop --time-scale: the loading screen puts the game back to its normal speed as it fades, and the
// normal speed of a session started faster is the faster one.
TEST_F(StartupTest, ASessionStartedAtAnotherSpeedKeepsItPastTheLoadingScreen) {
    SessionOptions options;
    options.dataDir = dir.path();
    options.timeScale = 3.0f;
    std::string error;
    session = GameSession::Start(options, error);
    ASSERT_TRUE(session) << error;
    for (int frame = 0; frame < 600 && engine().Find("LoadingScreen"); ++frame) Frames(1);
    ASSERT_EQ(engine().Find("LoadingScreen"), nullptr) << "the loading screen never went";
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 3.0f);
    const float before = platform::Time::time();
    // Tick takes unscaled time: 60 frames are one second, which a scale of 3 turns into three.
    Frames(60);
    EXPECT_NEAR(platform::Time::time() - before, 3.0f, 0.01f) << "a real second is three of the game's";
}

TEST_F(StartupTest, ReopeningTheLoadingSceneCreatesNoModuleTwice) {
    Boot();
    Frames(40);
    engine().scenes().LoadScene("Loading");
    Frames(40);
    EXPECT_EQ(engine().FindObjectsOfType<Velmora::Tween>().size(), 1u);
    std::size_t loads = 0;
    // Each comparison adds 0 or 1. The log is not cleared between the two visits, so a total of
    // one means that the second visit started no new load.
    for (const auto& line : Log::Lines()) loads += line.text == "Scene Loading From GameloadingCont";
    EXPECT_EQ(loads, 1u);
}

TEST_F(StartupTest, LoadWithoutLoadingControllerIsLoggedAndSkipped) {
    platform::EngineConfig config;
    config.dataDir = dir.path();
    // An engine made directly, without a session, so nothing has set up a loading controller; the
    // call must log that and return.
    platform::Engine bare(config);
    Velmora::GameLoadingController::LoadGameScene([] {});
    EXPECT_TRUE(Log::Contains("[Loading]: Loading controller is missing!"));
}

TEST_F(StartupTest, ARestartIsANewEngineOnTheSameFolder) {
    Boot();
    Frames(40);
    // Must come before the second Boot, which assigns the new session only after Start has
    // returned; without the reset two sessions would exist at once. The two checks below show that
    // static state goes away with the old one.
    session.reset();
    EXPECT_FALSE(Velmora::Initialiser::IsInititalized());
    EXPECT_EQ(GameController::Instance(), nullptr);
    Boot();
    Frames(40);
    EXPECT_EQ(engine().scenes().GetActiveScene().name(), "Game");
    EXPECT_TRUE(Log::Contains("[Save Controller]: Save is loaded!"));
}

TEST(StartupData, BadStartupFileStopsTheStartWithOneLine) {
    Log::SetEcho(false);
    testing_support::TempDir assets, data;
    struct Case {
        const char* text;
        const char* expected;
    };
    // The last case is a valid start-up file. Its folder holds nothing else, so the start gets
    // past it and stops at the next file it needs, which also shows that a Tween module may leave
    // out its count.
    const Case cases[] = {
        {"{ nope", "startup.json: not valid JSON"},
        {"{}", "startup.json: $: missing member \"initModules\""},
        {R"({"initModules":[{"kind":"Teleporter"}]})",
         "startup.json: .initModules[0].kind: unknown start-up module"},
        {R"({"initModules":[{"kind":"Tween","tweensUpdateCount":"many"}]})",
         "startup.json: .initModules[0].tweensUpdateCount: expected a whole number, found a string"},
        {R"({"initModules":[{"kind":"Frame Rate Manager","defaultFrameRate":45}]})",
         "defaultFrameRate: frame rate must be 30, 60, 90 or 120"},
        {R"({"initModules":[{"kind":"Tween"}]})", "ads.json: cannot be read"},
    };
    for (const Case& c : cases) {
        // Opening truncates the file of the previous case, and the temporary stream closes at the
        // end of the statement, so the text is on disk before Start reads it.
        std::ofstream(assets.File("startup.json")) << c.text;
        SessionOptions options;
        options.assetsDir = assets.path();
        options.dataDir = data.path();
        std::string error;
        auto session = GameSession::Start(options, error);
        EXPECT_FALSE(session) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
