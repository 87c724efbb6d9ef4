/*
 * Checks how animator state becomes a drawn pose. Each test builds characters in the fixture's
 * engine, then either evaluates an animator at a given time or lets a poses object collect the
 * scene's animators and adjust bone matrices. Begin has to run before count, active or Adjust are
 * asked, as they report on what it gathered.
 */
#ifdef TOYSHOP_DESKTOP_TESTS
#include "render/animator_poses.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/animator.h"

using namespace platform;
using platform::render::AnimatorPoses;

namespace {

class AnimatorPosesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The log is static and outlives a test, so it is emptied here; otherwise a line from an
        // earlier test could satisfy or spoil a Contains check.
        Log::Clear();
        controller = std::make_shared<AnimatorController>("Character");
        controller->AddBool("Run").AddFloat("Speed", 1.0f).AddLayer("Hands");
    }
    // The characters share one controller, yet parameters and layer weights are set per animator,
    // so making one run leaves the others idle.
    Animator& Character(const char* name) {
        GameObject& root = engine.CreateGameObject(name);
        GameObject& arm = engine.CreateGameObject("RightArm", &root.transform());
        arm.transform().SetLocalPosition({1.0f, 3.0f, 0.0f});
        GameObject& hand = engine.CreateGameObject("Hand", &arm.transform());
        hand.transform().SetLocalPosition({0.0f, -2.0f, 0.0f});
        auto& animator = root.AddComponent<Animator>();
        animator.SetController(controller);
        return animator;
    }
    Engine engine;
    std::shared_ptr<AnimatorController> controller;
};

TEST_F(AnimatorPosesTest, RunningBobsAndLeansAndHandsLiftTheArms) {
    Animator& idle = Character("Idle");
    Animator& runner = Character("Runner");
    runner.SetBool("Run", true);
    Animator& carrier = Character("Carrier");
    carrier.SetLayerWeight(carrier.GetLayerIndex("Hands"), 1.0f);

    // The bob varies with time and may be near zero at a single instant, so the peak over about
    // twenty samples is compared.
    float maxBob = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += 0.05f) {
        const auto pose = AnimatorPoses::Evaluate(idle, t);
        EXPECT_EQ(pose.bob, 0.0f);
        EXPECT_EQ(pose.carryDegrees, 0.0f);
        maxBob = std::max(maxBob, AnimatorPoses::Evaluate(runner, t).bob);
    }
    EXPECT_GT(maxBob, 0.01f);
    EXPECT_GT(AnimatorPoses::Evaluate(runner, 0.3f).leanDegrees, 0.0f);
    EXPECT_FLOAT_EQ(AnimatorPoses::Evaluate(carrier, 0.0f).carryDegrees, 75.0f);

    // Drawn, the carrier's hand swings forward (+Z) from hanging below the shoulder; the idle one stays put.
    AnimatorPoses poses;
    poses.Begin(0.0f);
    // The idle character counts too, although its pose moves nothing.
    EXPECT_EQ(poses.count(), 3);
    Transform& carriedHand = *carrier.transform().FindDeep("Hand");
    const Vector3 moved = Vector3(poses.Adjust(carriedHand, carriedHand.localToWorldMatrix())[3]);
    // The hand hangs 2 below a shoulder at height 3. Swung 75 degrees, it reaches z = 2 sin 75 =
    // 1.93 and y = 3 - 2 cos 75 = 2.48, against 0 and 1 at rest.
    EXPECT_GT(moved.z, 1.5f);
    EXPECT_GT(moved.y, 1.0f);
    Transform& idleHand = *idle.transform().FindDeep("Hand");
    EXPECT_EQ(poses.Adjust(idleHand, idleHand.localToWorldMatrix()), idleHand.localToWorldMatrix());
}

TEST_F(AnimatorPosesTest, AnimatorsWithoutTheParametersAreLeftStillAndQuiet) {
    GameObject& plain = engine.CreateGameObject("Plain");
    auto& bare = plain.AddComponent<Animator>();  // no controller at all
    auto other = std::make_shared<AnimatorController>("Other");
    other->AddFloat("Run");  // the right name with the wrong type
    GameObject& odd = engine.CreateGameObject("Odd");
    odd.AddComponent<Animator>().SetController(other);
    AnimatorPoses poses;
    poses.Begin(1.0f);
    EXPECT_FALSE(poses.active());
    EXPECT_EQ(AnimatorPoses::Evaluate(bare, 1.0f).bob, 0.0f);
    EXPECT_FALSE(Log::Contains("Run"));  // reading the pose never trips the animator's type warnings
}

}  // namespace
#endif
