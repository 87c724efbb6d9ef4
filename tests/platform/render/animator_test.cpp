/*
 * Drives an animator through its public calls and reads back parameters, triggers, layers, bones,
 * states and events. The fixture builds a fresh engine, a model with a short bone chain and a
 * controller for each test, so values never carry over. Setters are judged both by what the
 * getters then return and by the warnings in the log, which is shared and therefore cleared during
 * setup.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// A character model: an animator with the player's parameters and a small bone tree.
class AnimatorTest : public ::testing::Test {
protected:
    // The log is cleared before anything else is built because tests compare exact warning counts.
    // The controller is filled before it is handed over, so the animator sees the full set of
    // parameters and layers.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
        model = &engine->CreateGameObject("Model");
        GameObject& hips = engine->CreateGameObject("Hips", &model->transform());
        GameObject& leg = engine->CreateGameObject("LeftUpperLeg", &hips.transform());
        engine->CreateGameObject("LeftFoot", &leg.transform());
        animator = &model->AddComponent<Animator>();
        controller = std::make_shared<AnimatorController>("Player");
        // Parameters without a value start at false or unset, and a layer without a weight starts
        // at 0. The base layer exists without being added, so these two calls give three layers.
        controller->AddBool("Run")
            .AddBool("HoverBoard")
            .AddFloat("Movement Multiplier", 1.0f)
            .AddInt("Activity", 2)
            .AddTrigger("StartRide")
            .AddLayer("Hands")
            .AddLayer("OneHand", 0.5f);
        animator->SetController(controller);
    }
    // Ends the engine while the temporary data directory still exists. The raw model and animator
    // pointers must not be used after this.
    void TearDown() override { engine.reset(); }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<AnimatorController> controller;
};

TEST(AnimatorHash, IsFnv1aAndStable) {
    EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("")), 0x811C9DC5u);
    // The basis 0x811C9DC5 XOR 0x61 is 0x811C9DA4, and multiplying by the prime 0x01000193 modulo
    // 2^32 gives this value. The cast matters because hashes are kept as int and this one has its
    // top bit set.
    EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("a")), 0xE40C292Cu);
    EXPECT_NE(Animator::StringToHash("Run"), Animator::StringToHash("run"));
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndTakeValuesByNameOrHash) {
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_EQ(animator->GetFloat("Movement Multiplier"), 1.0f);
    EXPECT_EQ(animator->GetInteger("Activity"), 2);

    // A hash and the name it came from address the same parameter, so values written one way are
    // read the other way.
    const int run = Animator::StringToHash("Run");
    animator->SetBool(run, true);
    EXPECT_TRUE(animator->GetBool("Run"));
    animator->SetFloat("Movement Multiplier", 0.5f);
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("Movement Multiplier")), 0.5f);
    animator->SetInteger("Activity", 7);
    EXPECT_EQ(animator->GetInteger("Activity"), 7);
    EXPECT_TRUE(animator->HasParameter(run));
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Fly")));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    // Repeating the same bad call adds no further warning: three calls on Fly give one and two on
    // Run give one, hence the count of 2 below.
    for (int i = 0; i < 3; ++i) animator->SetBool("Fly", true);
    animator->SetFloat("Run", 1.0f);
    animator->SetFloat("Run", 2.0f);
    EXPECT_FALSE(animator->GetBool("Fly"));
    EXPECT_FALSE(animator->GetBool("Run"));
    // Reading with the wrong type gives zero, and these reads add no warning of their own to the
    // count.
    EXPECT_EQ(animator->GetFloat("Run"), 0.0f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(Log::Contains("[Animator]: Model: SetFloat of bool parameter Run"));
    EXPECT_TRUE(Log::Contains("[Animator]: Model: SetBool of a parameter that does not exist"));
}

TEST_F(AnimatorTest, TriggersStaySetUntilConsumedOrReset) {
    EXPECT_FALSE(animator->GetTrigger("StartRide"));
    animator->SetTrigger("StartRide");
    animator->SetTrigger("StartRide");
    EXPECT_TRUE(animator->GetTrigger("StartRide"));
    // Setting a trigger that is already set leaves a single pending trigger, but the counter still
    // records both calls.
    EXPECT_EQ(animator->GetTriggerCount("StartRide"), 2);
    const int id = Animator::StringToHash("StartRide");
    EXPECT_TRUE(animator->ConsumeTrigger(id));
    // The first consume clears the trigger, so one pending trigger is taken at most once.
    EXPECT_FALSE(animator->ConsumeTrigger(id));
    animator->SetTrigger(id);
    animator->ResetTrigger("StartRide");
    EXPECT_FALSE(animator->GetTrigger(id));
    // Consuming and resetting clear the pending state only; the count keeps growing over the
    // animator's life here, 2 + 1 = 3.
    EXPECT_EQ(animator->GetTriggerCount(id), 3);
    // A bool is no trigger.
    animator->SetTrigger("Run");
    EXPECT_FALSE(animator->GetBool("Run"));
}

TEST_F(AnimatorTest, LayersByNameWithClampedWeights) {
    EXPECT_EQ(animator->layerCount(), 3);
    struct Case {
        const char* name;
        int index;
        // An unknown name gives index -1, and that index can be passed on to read a weight of 0
        // without a check in between.
        float initial;
    } cases[] = {{"Base Layer", 0, 1.0f}, {"Hands", 1, 0.0f}, {"OneHand", 2, 0.5f}, {"Legs", -1, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(animator->GetLayerIndex(c.name), c.index) << c.name;
        EXPECT_EQ(animator->GetLayerWeight(c.index), c.initial) << c.name;
    }
    const int hands = animator->GetLayerIndex("Hands");
    animator->SetLayerWeight(hands, 0.25f);
    EXPECT_EQ(animator->GetLayerWeight(hands), 0.25f);
    // Weights above 1 are cut to 1, so 3.0 reads back as 1.0.
    animator->SetLayerWeight(hands, 3.0f);
    EXPECT_EQ(animator->GetLayerWeight(hands), 1.0f);
    animator->SetLayerWeight(0, 0.0f);  // the base layer always plays
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    // Writing to a missing layer is reported, unlike reading its weight, and changes nothing the
    // test relies on.
    animator->SetLayerWeight(-1, 1.0f);
    EXPECT_TRUE(Log::Contains("SetLayerWeight of layer -1"));
}

TEST_F(AnimatorTest, SwappingTheControllerResetsToItsDefaults) {
    animator->SetBool("Run", true);
    animator->SetLayerWeight(1, 1.0f);
    auto hero = std::make_shared<AnimatorController>("Super Hero");
    hero->AddBool("Run", true).AddLayer("Hands", 0.0f);
    animator->SetController(hero);
    EXPECT_TRUE(animator->GetBool("Run"));
    // The weight of 1 set on layer 1 belonged to the old controller's run and gives way to the new
    // default, even though both layers are called Hands.
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->runtimeAnimatorController(), hero);
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Activity")));
}

TEST_F(AnimatorTest, BonesAreNamedNodesBelowTheModel) {
    // The foot sits three levels below the model, so the search must go through the whole subtree
    // and not just direct children.
    Transform* foot = animator->GetBoneTransform("LeftFoot");
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->gameObject().name(), "LeftFoot");
    EXPECT_EQ(animator->GetBoneTransform("RightFoot"), nullptr);
    EXPECT_EQ(animator->GetBoneTransform(""), nullptr);
}

TEST_F(AnimatorTest, PlayedStatesAndEventsAreReadable) {
    animator->Play("Appear");
    // Layers hold their states separately: playing on layer 1 leaves Appear on layer 0, the layer
    // used when none is given.
    animator->Play("Carry", 1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Appear");
    EXPECT_EQ(animator->GetCurrentStateHash(1), Animator::StringToHash("Carry"));
    std::vector<std::string> events;
    // The handler keeps a reference to the local list, so no event may fire once this test body
    // has ended.
    animator->OnAnimationEvent.Add([&](const std::string& e) { events.push_back(e); });
    animator->FireEvent("LeftStepCallback");
    EXPECT_EQ(events, std::vector<std::string>{"LeftStepCallback"});
}

}  // namespace
