/*
 * Drives scene loading through an Engine one tick at a time and checks which scenes and objects
 * remain. The fixture registers three scene builders, each creating one root object whose presence
 * shows that its builder ran. Tests request a load, tick, and then look.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<Engine>(cfg);
        auto& reg = engine->scenes().registry();
        // The order of registration sets the build index: Loading is 0 and Game is 1, which
        // LoadScene(1) relies on.
        reg.Add("Loading", [](Scene&) { Engine::Current().CreateGameObject("loading-root"); });
        reg.Add("Game", [](Scene&) { Engine::Current().CreateGameObject("game-root"); });
        reg.Add("Level", [](Scene&) { Engine::Current().CreateGameObject("level-root"); });
    }
    // Declared before the engine so that it is destroyed after it, keeping the data directory in
    // place while the engine shuts down.
    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsSurvivors) {
    auto& sm = engine->scenes();
    ASSERT_TRUE(sm.LoadScene("Loading"));
    engine->Tick(0.016f);
    GameObject* keeper = engine->Find("loading-root");
    ASSERT_NE(keeper, nullptr);
    engine->DontDestroyOnLoad(*keeper);
    engine->CreateGameObject("transient");
    sm.LoadScene(1);
    engine->Tick(0.016f);
    EXPECT_EQ(sm.GetActiveScene().name(), "Game");
    EXPECT_EQ(sm.GetActiveScene().buildIndex(), 1);
    EXPECT_NE(engine->Find("loading-root"), nullptr);
    EXPECT_EQ(engine->Find("transient"), nullptr);
    EXPECT_FALSE(sm.LoadScene("Nowhere"));
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    auto& sm = engine->scenes();
    sm.LoadScene("Game");
    engine->Tick(0.016f);
    auto op = sm.LoadSceneAsync("Level", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine->Tick(0.016f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->Find("level-root"), nullptr);
    int completed = 0;
    // Subscribed while the load is still held, so the count covers the activation that the next
    // tick performs.
    op->completed.Add([&](AsyncOperation&) { ++completed; });
    op->allowSceneActivation = true;
    engine->Tick(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completed, 1);
    // An additive load adds Level beside Game without making it the active scene.
    EXPECT_EQ(sm.GetActiveScene().name(), "Game");
    EXPECT_EQ(sm.sceneCount(), 2);
    GameObject* level = engine->Find("level-root");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->scene()->name(), "Level");
}

TEST_F(SceneTest, ActiveSceneChangedReportsBothScenes) {
    auto& sm = engine->scenes();
    std::vector<std::string> changes;
    sm.activeSceneChanged.Add(
        [&](Scene* from, Scene* to) { changes.push_back(from->name() + ">" + to->name()); });
    sm.LoadScene("Loading");
    engine->Tick(0.016f);
    sm.LoadScene("Game");
    engine->Tick(0.016f);
    // The first change already has a scene to leave, named Untitled, so the handler can read both
    // pointers.
    EXPECT_EQ(changes, (std::vector<std::string>{"Untitled>Loading", "Loading>Game"}));
}

}  // namespace
