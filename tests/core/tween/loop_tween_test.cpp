/*
 * Drives a looping tween component through a running engine and reads the animated value at chosen
 * moments. The fixture boots an engine, adds the Tween component that advances the cases and calls
 * Tween::Init before a test starts a loop. Tests build an inactive object, fill in its settings
 * and enable it, since enabling is what starts the loop. Time then moves in quarter-second frames,
 * so a one-second pass can be sampled exactly at its quarter or half.
 */
#include "core/tween/loop_tween.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/tween/do_rotate_tween.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using Velmora::DoRotateTween;
using Velmora::LoopTweenType;
using Velmora::LoopType;
using Velmora::Tween;

namespace {

// A plain float target, so the loop arithmetic is seen without Euler-angle wrapping.
struct Dial : platform::Component {
    float angle = 10.0f;
};

class DialLoop : public Velmora::LoopTween<Dial, float> {
protected:
    // The lookup result is dereferenced, so the Dial must be on the object before the loop runs;
    // MakeLoop adds it first.
    Dial& GetTarget() override { return *GetComponent<Dial>(); }
    float GetValue() override { return GetTarget().angle; }
    void SetValue(const float& v) override { GetTarget().angle = v; }
};

class LoopTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(config);
        engine->CreateGameObject("Initialiser").AddComponent<Tween>();
        Tween::Init(300, 30, 0, false);
    }

    // Builds the looping object inactive, so the settings are in place before it is first enabled.
    DialLoop& MakeLoop(LoopType loopType, LoopTweenType type, int loopAmount, float delay = 0.0f) {
        object = &engine->CreateGameObject("Dial");
        object->SetActive(false);
        dial = &object->AddComponent<Dial>();
        DialLoop& loop = object->AddComponent<DialLoop>();
        loop.duration = 1.0f;
        loop.delay = delay;
        loop.loopType = loopType;
        loop.type = type;
        loop.loopAmount = loopAmount;
        loop.value = 20.0f;
        object->SetActive(true);
        return loop;
    }

    float After(float seconds) {
        engine->Run(seconds, 0.25f);
        return dial->angle;
    }

    // Members are destroyed in reverse order, so the engine goes before the directory it was
    // configured with.
    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::GameObject* object = nullptr;
    Dial* dial = nullptr;
};

TEST_F(LoopTweenTest, LoopKindsFollowEachPassWithTheRightNext) {
    struct Row {
        LoopType loopType;
        LoopTweenType type;
        float expected[4];  // after 0.5, 1.5, 2.5 and 3.5 s (initial value 10, set value 20)
    };
    // Each sample falls halfway through a pass. Increment shifts the range by the 10 units of one
    // pass: To runs 10 to 20, then 20 to 30, giving 15 and 25, while From runs 20 to 10, then 10
    // to 0, giving 15 and 5.
    const Row rows[] = {
        {LoopType::Repeat, LoopTweenType::To, {15, 15, 15, 15}},
        {LoopType::Yoyo, LoopTweenType::To, {15, 15, 15, 15}},
        {LoopType::Increment, LoopTweenType::To, {15, 25, 35, 45}},
        {LoopType::Repeat, LoopTweenType::From, {15, 15, 15, 15}},
        {LoopType::Increment, LoopTweenType::From, {15, 5, -5, -15}},
    };
    for (const Row& row : rows) {
        MakeLoop(row.loopType, row.type, 0);
        EXPECT_FLOAT_EQ(After(0.5f), row.expected[0]);
        for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(After(1.0f), row.expected[i]) << "pass " << i + 1;
        engine->Destroy(*object);
        // A zero-length tick carries out the pending destruction without moving time on.
        engine->Tick(0.0f);
    }
    // A yoyo's direction shows a quarter of the way into each pass.
    MakeLoop(LoopType::Yoyo, LoopTweenType::To, 0);
    EXPECT_FLOAT_EQ(After(0.25f), 12.5f);
    // At 1.25 s the second pass is a quarter of the way from 20 back to 10. A repeat would show
    // 12.5 here.
    EXPECT_FLOAT_EQ(After(1.0f), 17.5f);
}

TEST_F(LoopTweenTest, LoopAmountEndsAfterThatManyPasses) {
    DialLoop& loop = MakeLoop(LoopType::Increment, LoopTweenType::To, 2);
    // The two passes go 10 to 20 and 20 to 30, and the value then rests for the remaining three
    // seconds.
    EXPECT_FLOAT_EQ(After(5.0f), 30.0f);
    EXPECT_EQ(loop.PassNumber(), 2);
    EXPECT_FALSE(loop.RunningCase()->IsActive());
}

TEST_F(LoopTweenTest, DelayHoldsTheFirstPassAndDisableKillsTheRunningOne) {
    DialLoop& loop = MakeLoop(LoopType::Repeat, LoopTweenType::To, 0, 0.5f);
    EXPECT_FLOAT_EQ(After(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(After(0.5f), 15.0f);
    object->SetActive(false);
    EXPECT_FLOAT_EQ(After(1.0f), 15.0f);
    EXPECT_EQ(loop.RunningCase(), nullptr);
    object->SetActive(true);  // starts afresh: delay, then from the start value
    EXPECT_EQ(loop.PassNumber(), 0);
    // The 0.5 s delay and half a pass from 10 give 15; starting from the 15 left behind would give
    // 17.5.
    EXPECT_FLOAT_EQ(After(1.0f), 15.0f);
}

TEST_F(LoopTweenTest, RotateIncrementSpinsPastAFullTurn) {
    platform::GameObject& spinner = engine->CreateGameObject("Spinner");
    spinner.SetActive(false);
    DoRotateTween& rotate = spinner.AddComponent<DoRotateTween>();
    rotate.duration = 1.0f;
    rotate.loopType = LoopType::Increment;
    rotate.value = platform::Vector3(0, 270, 0);
    spinner.SetActive(true);
    engine->Run(1.5f, 0.25f);  // 270 + half of the next 270: 405°, i.e. 45°
    EXPECT_NEAR(platform::quat::Angle(spinner.transform().localRotation(), platform::quat::Euler(0, 45, 0)),
                0.0f, 0.05f);
}

}  // namespace
