/*
 * Checks how renderers resolve colours and bounds, which renderers count as live, and how particle
 * effects move between playing, emitting and merely alive. A fresh engine per test owns the
 * objects, and the tests advance time only through its Tick, so particle timings are exact sums of
 * the steps given. The particle fixture builds on the renderer one and needs its engine first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
    }
    // The engine goes before the temporary directory, which is a member and lives until the
    // fixture itself is destroyed.
    void TearDown() override { engine.reset(); }

    // Compares addresses, so it finds this very component and not one with equal settings.
    template <typename T>
    static bool Listed(const std::vector<T*>& list, T* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(RenderTest, OverridesWinOverTheSharedMaterial) {
    auto wood = Material::Create("Wood", Color::FromHex(0x8B5A2B));
    wood->SetFloat("_Smoothness", 0.2f);
    MeshRenderer& a = engine->CreateGameObject("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = engine->CreateGameObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(wood);
    b.SetSharedMaterial(wood);

    MaterialPropertyBlock block;
    block.SetColor(Material::COLOR, Color::red());
    a.SetPropertyBlock(block);
    // Lookup goes from the renderer's property block to its material and then to a built-in
    // fallback; the white emission colour below comes from that last step, as neither of the
    // others sets it.
    EXPECT_EQ(a.GetColor(), Color::red());
    EXPECT_EQ(b.GetColor(), Color::FromHex(0x8B5A2B));
    EXPECT_EQ(a.GetFloat("_Smoothness"), 0.2f);  // not overridden: the material's
    EXPECT_EQ(a.GetColor("_EmissionColor"), Color::white());

    // Its own material is a copy: the shared one and the other renderer keep theirs.
    b.material().SetColor(Color::green());
    EXPECT_EQ(b.GetColor(), Color::green());
    EXPECT_EQ(wood->color(), Color::FromHex(0x8B5A2B));
    // After material() has made the copy, sharedMaterial() returns that copy, so b no longer
    // follows later changes to wood.
    EXPECT_NE(b.sharedMaterial(), wood);

    // Setting an empty block removes the overrides altogether, and a falls back to the colour of
    // wood.
    a.SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(a.HasPropertyBlock());
    EXPECT_EQ(a.GetColor(), Color::FromHex(0x8B5A2B));
}

TEST_F(RenderTest, BoundsFollowTheShapeBoxAndTheTransform) {
    GameObject& object = engine->CreateGameObject("Rack");
    object.transform().SetPosition({10, 0, 0});
    object.transform().SetLocalScale({2, 1, 1});
    object.transform().SetRotation(quat::Euler(0, 90, 0));
    MeshRenderer& r = object.AddComponent<MeshRenderer>();
    r.SetShape(MeshShape::RoundedBox, {4, 2, 1}, {0, 1, 0});
    const Bounds b = r.bounds();
    // Scaled to 8 × 2 × 1, then turned a quarter: 8 along Z, 1 along X.
    EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
    // The box is offset by 1 along Y, the axis it turns about, so the turn leaves the centre at
    // height 1 and x = 10.
    EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 8.0f, 1e-4f);
    // Choosing a mesh also replaces the rounded box as the shape kind; no separate SetShape call
    // is needed.
    r.SetMesh("toy_bear");
    EXPECT_EQ(r.shape, MeshShape::Mesh);
    EXPECT_EQ(r.meshId, "toy_bear");
}

TEST_F(RenderTest, OnlyLiveRenderersAreListed) {
    GameObject& object = engine->CreateGameObject("Item");
    MeshRenderer& r = object.AddComponent<MeshRenderer>();
    EXPECT_TRUE(Listed(MeshRenderer::AllLive(), &r));
    r.SetEnabled(false);
    EXPECT_FALSE(Listed(MeshRenderer::AllLive(), &r));
    r.SetEnabled(true);
    object.SetActive(false);
    EXPECT_FALSE(Listed(MeshRenderer::AllLive(), &r));
    // The object is made live again first, so that its later absence from the list is due to the
    // destruction and not to being inactive.
    object.SetActive(true);
    engine->Destroy(object);
    // The list is read after a tick, giving the engine a frame in which to finish the destruction.
    engine->Tick(0.016f);
    EXPECT_TRUE(MeshRenderer::AllLive().empty());
}

// A one-second burst whose particles live half a second.
class ParticleSystemTest : public RenderTest {
protected:
    // The base setup must come first because it creates the engine used on the next line.
    void SetUp() override {
        RenderTest::SetUp();
        object = &engine->CreateGameObject("Confetti");
        system = &object->AddComponent<ParticleSystem>();
        system->duration = 1.0f;
        system->startLifetime = 0.5f;
    }
    GameObject* object = nullptr;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, ARunEmitsForItsDurationAndPlaysUntilItsLastParticleDies) {
    EXPECT_FALSE(system->IsPlaying());
    system->Play();
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_EQ(system->playCount(), 1);
    // Emission lasts until 1.0 and the last particle until 1.0 + 0.5 = 1.5. The ticks reach 0.5,
    // then 1.1, where only leftovers remain, then 1.6, where nothing does.
    engine->Tick(0.5f);
    EXPECT_NEAR(system->time(), 0.5f, 1e-5f);
    // Play during a run neither resets the time nor counts as a new run; Restart is the call for
    // that.
    system->Play();  // carries on
    EXPECT_EQ(system->playCount(), 1);
    engine->Tick(0.6f);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());
    engine->Tick(0.5f);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsAlive());
    system->Play();
    EXPECT_EQ(system->playCount(), 2);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFadeUnlessCleared) {
    system->loop = true;
    system->Play();
    // Three seconds is well past the duration of 1, so only looping can keep the system playing
    // here.
    engine->Tick(3.0f);
    EXPECT_TRUE(system->IsPlaying());
    system->Stop();
    // IsPlaying drops at once on Stop, while IsAlive holds until the particles out there have
    // lived their 0.5 seconds.
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    engine->Tick(0.6f);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    // Clearing removes the particles immediately, so no tick is needed before the check.
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, RestartBeginsAFreshRunAndEmitIsVisibleForALifetime) {
    system->Play();
    engine->Tick(0.8f);
    system->Restart();
    EXPECT_EQ(system->playCount(), 2);
    EXPECT_NEAR(system->time(), 0.0f, 1e-6f);
    // Clears the restarted run so that the particles checked below can only come from Emit.
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);

    system->Emit(5);
    system->Emit(0);
    EXPECT_TRUE(system->IsAlive());
    // Emit puts out particles without starting a run, so the system is alive but not playing; the
    // 0.6 tick then outlasts their lifetime of 0.5.
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->emittedCount(), 5);
    engine->Tick(0.6f);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenFollowAndDeactivationEndsTheEffect) {
    GameObject& sparks = engine->CreateGameObject("Sparks", &object->transform());
    ParticleSystem& child = sparks.AddComponent<ParticleSystem>();
    system->Play();
    EXPECT_TRUE(child.IsPlaying());
    // Passing false stops this system alone, whereas Play above reached the child as well.
    system->Stop(false);
    EXPECT_TRUE(child.IsPlaying());
    object->SetActive(false);
    // Deactivating the parent ends the child's effect at once, with no fade as after a plain Stop.
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(Listed(ParticleSystem::AllLive(), &child));
    // playOnAwake starts it again when the object comes back.
    child.playOnAwake = true;
    object->SetActive(true);
    EXPECT_TRUE(child.IsPlaying());
    // A child that starts by itself does not start its parent; the link works downwards only.
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, StartDelayHoldsEmissionBack) {
    system->startDelay = 0.5f;
    system->Play();
    // The delay is part of the run, so the system counts as playing before it has emitted
    // anything.
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmitting());
    system->Stop();  // stopped before it began: nothing was out
    EXPECT_FALSE(system->IsAlive());
}

}  // namespace
