/*
 * Plays named particle effects through the static functions of ParticlesController and checks
 * which copy is chosen, when another is made and what is logged when nothing can be played. The
 * fixture builds an engine, adds a controller component with two effects and initialises it; the
 * tests then reach the registry through static calls that need no object. Those calls find the
 * effects only between Initialise and the destruction of the controller's object. Failures show as
 * a null result together with a line in the shared Log, which is cleared before each test.
 */
#include "core/particles/particles_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using namespace platform;
using Velmora::ParticlesController;

namespace {

// The lambda captures the duration by value, since the prefab may build objects after this call
// has returned. Particles live 0.5 s beyond the emission, so an effect of 2 s is busy for about
// 2.5 s.
Prefab Effect(const std::string& name, float duration = 1.0f) {
    return Prefab(name, [duration](GameObject& root) {
        ParticleSystem& system = root.AddComponent<ParticleSystem>();
        system.duration = duration;
        system.startLifetime = 0.5f;
    });
}

// With nothing logged this gives an empty string, so a comparison fails cleanly instead of calling
// back() on an empty list.
std::string LastLine() {
    const auto lines = Log::Lines();
    return lines.empty() ? std::string() : lines.back().text;
}

// The game scene's particle controller with the two effects the game plays by name.
class ParticlesControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
        GameObject& object = engine->CreateGameObject("Particles Controller");
        controller = &object.AddComponent<ParticlesController>();
        // Each entry holds a name, a template and the number of copies made at the start. The list
        // has to be filled before Initialise, which registers what it finds there.
        controller->particles = {{"Table Confetti", Effect("Table Confetti"), 2},
                                 {"Machine Upgrade", Effect("Machine Upgrade", 2.0f), 1}};
        controller->Initialise();
    }
    void TearDown() override { engine.reset(); }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    // Not owned: the component belongs to its object in the engine and is gone once either is
    // destroyed.
    ParticlesController* controller = nullptr;
};

TEST_F(ParticlesControllerTest, PlaysByNameOrHashAtAPosition) {
    const int confetti = ParticlesController::GetHash("Table Confetti");
    EXPECT_TRUE(ParticlesController::HasParticle(confetti));
    EXPECT_EQ(ParticlesController::CopyCount(confetti), 2);

    ParticleSystem* first = ParticlesController::PlayParticle("Table Confetti", {1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(first->transform().IsChildOf(controller->transform()));

    // While the first still plays, the next one takes another copy instead of cutting it off.
    ParticleSystem* second = ParticlesController::PlayParticle(confetti, {-4, 0, 9});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(second->transform().position(), Vector3(-4, 0, 9));
    EXPECT_EQ(ParticlesController::PlayCount("Table Confetti"), 2);
    EXPECT_EQ(ParticlesController::PlayCount("Machine Upgrade"), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

TEST_F(ParticlesControllerTest, MissingEffectsLogTheirMessageAndDoNothing) {
    EXPECT_EQ(ParticlesController::PlayParticle("Fireworks", {0, 0, 0}), nullptr);
    EXPECT_EQ(LastLine(), "[Particles System]: Particle with type Fireworks is missing!");
    // A raw hash that matches no effect has no name to show, so the message carries the number
    // itself, negative ones included.
    EXPECT_EQ(ParticlesController::PlayParticle(12345, {0, 0, 0}), nullptr);
    EXPECT_EQ(LastLine(), "[Particles System]: Particle with hash 12345 is missing!");
    EXPECT_EQ(ParticlesController::PlayParticle(-7, {0, 0, 0}), nullptr);
    EXPECT_EQ(LastLine(), "[Particles System]: Particle with hash -7 is missing!");
    EXPECT_EQ(ParticlesController::PlayCount("Table Confetti"), 0);
}

TEST_F(ParticlesControllerTest, FinishedCopiesAreReusedAndBusyOnesCapped) {
    const int upgrade = ParticlesController::GetHash("Machine Upgrade");
    ParticleSystem* first = ParticlesController::PlayParticle(upgrade, {0, 0, 0});
    engine->Tick(3.0f);  // 2 s of emission and 0.5 s of fading are over
    // The only copy has stopped by now, so it is handed out again and the count stays at 1.
    EXPECT_EQ(ParticlesController::PlayParticle(upgrade, {0, 0, 0}), first);
    EXPECT_EQ(ParticlesController::CopyCount(upgrade), 1);

    std::set<ParticleSystem*> seen{first};
    // Counting starts at 1 because the first copy is already in the set and playing again. No tick
    // runs in between, so nothing finishes, and a busy copy handed out twice would leave the set
    // short of MAX_COPIES.
    for (int i = 1; i < ParticlesController::MAX_COPIES; ++i)
        seen.insert(ParticlesController::PlayParticle(upgrade, {0, 0, 0}));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(ParticlesController::MAX_COPIES));
    // Every copy busy and no more allowed: the oldest starts over.
    ParticleSystem* again = ParticlesController::PlayParticle(upgrade, {5, 0, 0});
    EXPECT_EQ(ParticlesController::CopyCount(upgrade), ParticlesController::MAX_COPIES);
    EXPECT_TRUE(seen.count(again));
    EXPECT_NEAR(again->time(), 0.0f, 1e-6f);
    // The earlier plays were all at the origin, so x = 5 shows that this call moved the copy it
    // restarted.
    EXPECT_EQ(again->transform().position(), Vector3(5, 0, 0));
}

TEST_F(ParticlesControllerTest, BadRegistrationsAreLoggedAndSkipped) {
    // The name alone decides: another template under a taken name is refused.
    EXPECT_FALSE(controller->RegisterParticle("Table Confetti", Effect("Other Confetti")));
    EXPECT_TRUE(Log::Contains("[Particles System]: Particle Table Confetti is registered already"));
    // This template is valid but builds an object without a particle system, unlike the
    // default-constructed Prefab further down, which has no template at all.
    const Prefab empty("Empty", [](GameObject&) {});
    EXPECT_FALSE(controller->RegisterParticle("Empty", empty));
    EXPECT_TRUE(Log::Contains("[Particles System]: Particle Empty has no particle system!"));
    EXPECT_FALSE(ParticlesController::HasParticle(ParticlesController::GetHash("Empty")));
    EXPECT_FALSE(controller->RegisterParticle("Nothing", Prefab()));
    EXPECT_TRUE(Log::Contains("[Particles System]: Particle Nothing has no template!"));
    // An effect whose system sits on a child of the template is fine.
    const Prefab nested("Sparkles", [](GameObject& root) {
        root.engine().CreateGameObject("Sparks", &root.transform()).AddComponent<ParticleSystem>();
    });
    EXPECT_TRUE(controller->RegisterParticle("Sparkles", nested, 1));
    EXPECT_NE(ParticlesController::PlayParticle("Sparkles", {0, 0, 0}), nullptr);
}

TEST_F(ParticlesControllerTest, TheRegistryGoesWithItsController) {
    engine->Destroy(controller->gameObject());
    // Destroyed objects are freed during a tick, so the registry is checked only after one.
    engine->Tick(0.016f);
    EXPECT_EQ(ParticlesController::Instance(), nullptr);
    EXPECT_EQ(ParticlesController::PlayParticle("Table Confetti", {0, 0, 0}), nullptr);
    EXPECT_EQ(LastLine(), "[Particles System]: Particle with type Table Confetti is missing!");
}

}  // namespace
