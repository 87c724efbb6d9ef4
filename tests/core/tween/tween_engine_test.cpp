/*
 * Tests the tween scheduler as a component inside a running engine, together with the transform
 * tweens and coroutines that depend on it. The fixture creates the scheduler's object before the
 * target, initialises the scheduler and lets engine ticks drive the update, late and fixed passes.
 * Tests start cases, step whole frames and compare positions, scales, rotations or callback counts
 * with values worked out by hand. Others check what happens when a target is destroyed, the engine
 * is replaced or no Tween component exists. That last case stays outside the fixture, which would
 * add the component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "support/temp_dir.h"

using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using Velmora::Tween;
using Velmora::TweenCasePtr;
using Velmora::TweenType;

namespace {

// The tolerance applies to the distance between the points, not to each axis, and a distance of
// exactly eps still passes.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    return platform::Distance(a, b) <= eps;
}

// Boots an engine with the scheduler component on a start-up object, as the start-up module does.
class TweenEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        platform::EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(config);
        platform::GameObject& initialiser = engine->CreateGameObject("Initialiser");
        initialiser.AddComponent<Tween>();
        engine->DontDestroyOnLoad(initialiser);
        Tween::Init(300, 30, 0, false);
        target = &engine->CreateGameObject("Target").transform();
    }
    void TearDown() override { engine.reset(); }

    // Four frames of the default length make up a one-second tween exactly.
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) engine->Tick(dt);
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    Transform* target = nullptr;
};

TEST_F(TweenEngineTest, ComponentRunsEachPassAtItsMomentOfTheFrame) {
    std::vector<std::string> order;
    struct Probe : platform::Component {
        std::vector<std::string>* order = nullptr;
        void Update() override { order->push_back("probe update"); }
        void LateUpdate() override { order->push_back("probe late"); }
    };
    // The list pointer must be set before the first tick, because the probe's update methods
    // dereference it.
    engine->CreateGameObject("Probe").AddComponent<Probe>().order = &order;

    Tween::NextFrame([&] { order.push_back("tween update"); }, 1);
    Tween::NextFrame([&] { order.push_back("tween late"); }, 1, false, TweenType::LateFrame);
    float fixedValue = 0.0f;
    Tween::DoFloat(
        0.0f, 1.0f, 0.1f, [&](float v) { fixedValue = v; }, 0.0f, false, TweenType::FixedStep);

    engine->Tick(0.06f);  // three fixed steps of 0.02
    // Three steps of 0.02 s over a duration of 0.1 s give 0.6.
    EXPECT_NEAR(fixedValue, 0.6f, 1e-4f);
    // The scheduler was created first, so its passes run before later components in each step.
    EXPECT_EQ(order, (std::vector<std::string>{"tween update", "probe update", "tween late", "probe late"}));
    engine->Tick(0.06f);
    // Six fixed steps add up to 0.12 s, past the 0.1 s duration, and the value stops at 1 instead
    // of running on to 1.2.
    EXPECT_FLOAT_EQ(fixedValue, 1.0f);
    EXPECT_EQ(Tween::Frame(TweenType::FixedStep), 6);
}

TEST_F(TweenEngineTest, EngineTimeScaleFreezesScaledTweensOnly) {
    Transform& other = engine->CreateGameObject("Other").transform();
    Velmora::DOMove(*target, Vector3(0, 0, 4), 1.0f);
    Velmora::DOMove(other, Vector3(0, 0, 4), 1.0f, 0.0f, true);
    platform::Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_TRUE(Near(target->position(), Vector3(0, 0, 0)));
    // Half a second of unscaled time carries this move to 2 of 4, while the scaled one has
    // received no time at all.
    EXPECT_TRUE(Near(other.position(), Vector3(0, 0, 2)));
    platform::Time::SetTimeScale(2.0f);
    Frames(1);
    // One 0.25 s frame at scale 2 counts as 0.5 s, so the move that was frozen at its start is now
    // halfway.
    EXPECT_TRUE(Near(target->position(), Vector3(0, 0, 2)));
}

TEST_F(TweenEngineTest, TransformTweensReachTheirTargets) {
    struct Row {
        const char* name;
        std::function<TweenCasePtr(Transform&)> start;
        std::function<bool(const Transform&)> done;
    };
    const Quaternion turned = platform::quat::Euler(0, 90, 0);
    // Each row lasts one second in total and starts from position (1, 1, 1), so the single-axis
    // tweens also show that they leave the other axes alone: DOMoveY must end at (1, 5, 1). A new
    // row needs a target that differs from the start value, because its check must still be false
    // after half a second.
    const Row rows[] = {
        {"DOMove",
         [](Transform& t) {
             return Velmora::DOMove(t, {1, 2, 3}, 1);
         },
         [](const Transform& t) {
             return Near(t.position(), {1, 2, 3});
         }},
        {"DOMoveY", [](Transform& t) { return Velmora::DOMoveY(t, 5, 1); },
         [](const Transform& t) {
             return Near(t.position(), {1, 5, 1});
         }},
        {"DOMoveXZ", [](Transform& t) { return Velmora::DOMoveXZ(t, 7, 8, 1); },
         [](const Transform& t) {
             return Near(t.position(), {7, 1, 8});
         }},
        {"DOLocalMove",
         [](Transform& t) {
             return Velmora::DOLocalMove(t, {3, 0, 0}, 1);
         },
         [](const Transform& t) {
             return Near(t.localPosition(), {3, 0, 0});
         }},
        {"DORotate euler", [](Transform& t) { return Velmora::DORotate(t, Vector3(0, 90, 0), 1); },
         [turned](const Transform& t) { return platform::quat::Angle(t.rotation(), turned) < 0.01f; }},
        {"DOLocalRotate", [turned](Transform& t) { return Velmora::DOLocalRotate(t, turned, 1); },
         [turned](const Transform& t) { return platform::quat::Angle(t.localRotation(), turned) < 0.01f; }},
        {"DOLookAt", [](Transform& t) { return Velmora::DOLookAt(t, t.position() + Vector3(5, 0, 0), 1); },
         [](const Transform& t) {
             // The point looked at lies 5 units along +X from the object, so its forward vector
             // must end on that axis.
             return Near(t.forward(), {1, 0, 0});
         }},
        {"DOScale", [](Transform& t) { return Velmora::DOScale(t, 2.0f, 1); },
         [](const Transform& t) {
             return Near(t.localScale(), {2, 2, 2});
         }},
        {"DOScaleY", [](Transform& t) { return Velmora::DOScaleY(t, 3, 1); },
         [](const Transform& t) {
             return Near(t.localScale(), {1, 3, 1});
         }},
        {"DOPushScale", [](Transform& t) { return Velmora::DOPushScale(t, 1.5f, 0.5f, 0.5f, 0.5f); },
         [](const Transform& t) {
             // The two phases of 0.5 s fill the same second as the other rows, and the second
             // scale is the one that remains.
             return Near(t.localScale(), {0.5f, 0.5f, 0.5f});
         }},
    };
    for (const Row& row : rows) {
        Transform& t = engine->CreateGameObject(row.name).transform();
        t.SetPosition({1, 1, 1});
        int completions = 0;
        row.start(t)->OnComplete([&] { ++completions; });
        Frames(2);
        EXPECT_FALSE(row.done(t)) << row.name << " must still be on its way";
        Frames(2);
        EXPECT_TRUE(row.done(t)) << row.name;
        EXPECT_EQ(completions, 1) << row.name;
    }
}

TEST_F(TweenEngineTest, PushScaleGoesThroughItsFirstScale) {
    Velmora::DOPushScale(*target, 2.0f, 1.0f, 0.5f, 0.5f);
    Frames(2);
    EXPECT_TRUE(Near(target->localScale(), {2, 2, 2}));
    // This frame is half of the second phase, from 2 down to 1, hence 1.5.
    Frames(1);
    EXPECT_TRUE(Near(target->localScale(), {1.5f, 1.5f, 1.5f}));
}

TEST_F(TweenEngineTest, BezierArcRisesAndSwingsAsideThenLands) {
    // Travelling along +Z, the side axis is +X; the random spread only moves the controls along Z.
    Velmora::DOBezierMove(*target, Vector3(0, 0, 8), 4.0f, 2.0f, 1.0f);
    Frames(2);
    // Both ends have x and y of 0, so just the two middle controls count, each weighted 3/8 at the
    // half-way point: 0.75 of the lift 4 is 3, and 0.75 of the side swing 2 is 1.5. Z is left
    // unchecked here because of the random spread.
    EXPECT_NEAR(target->position().y, 3.0f, 1e-4f);  // (3/8 + 3/8) of the lift at the half-way point
    EXPECT_NEAR(target->position().x, 1.5f, 1e-4f);
    Frames(2);
    EXPECT_TRUE(Near(target->position(), {0, 0, 8}));

    Transform& carrier = engine->CreateGameObject("Carrier").transform();
    Transform& item = engine->CreateGameObject("Item").transform();
    carrier.SetPosition({0, 0, 5});
    Velmora::DOBezierFollow(item, carrier, 3.0f, 0.0f, 1.0f);
    Frames(2);
    carrier.SetPosition({10, 0, 5});  // the end moves while the item flies
    Frames(2);
    EXPECT_TRUE(Near(item.position(), {10, 0, 5}));
}

TEST_F(TweenEngineTest, DestroyedTargetEndsItsTweenSilently) {
    platform::GameObject& object = engine->CreateGameObject("Doomed");
    platform::GameObject& end = engine->CreateGameObject("End");
    int completions = 0;
    Velmora::DOScale(object.transform(), 3.0f, 1.0f)->OnComplete([&] { ++completions; });
    // Here the destroyed object is the end being followed, while the moving target stays alive, so
    // the case has to watch the end as well.
    Velmora::DOBezierFollow(*target, end.transform(), 1.0f, 0.0f, 1.0f)->OnComplete([&] { ++completions; });
    Frames(1);
    engine->Destroy(object);
    engine->Destroy(end);
    Frames(6);  // the objects are freed at the end of the first of these frames
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
}

// The coroutine keeps flag as a reference, so the caller's bool must exist for as long as the
// routine can still resume.
platform::Routine SetAfter(float seconds, bool& flag) {
    co_await platform::WaitForSeconds{seconds};
    flag = true;
}

TEST_F(TweenEngineTest, InvokeCoroutineRunsOnTheSchedulerUntilStopped) {
    bool finished = false, stopped = false;
    platform::RoutineHandle keep = Tween::InvokeCoroutine(SetAfter(0.5f, finished));
    platform::RoutineHandle stop = Tween::InvokeCoroutine(SetAfter(0.5f, stopped));
    EXPECT_TRUE(keep.valid());
    // Stopping also clears the handle passed in, which is why it is no longer valid afterwards.
    Tween::StopCustomCoroutine(stop);
    EXPECT_FALSE(stop.valid());
    // Three frames give 0.75 s, enough for both waits of 0.5 s, so the flag left false is due to
    // the stop and not to a lack of time.
    Frames(3);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(stopped);
    EXPECT_FALSE(engine->routines().IsRunning(keep));
}

TEST_F(TweenEngineTest, ANewEngineStartsWithAnEmptyScheduler) {
    // Both cases have seconds left after the single frame, so they are still running when the
    // engine is destroyed.
    Velmora::DOMove(*target, Vector3(1, 0, 0), 10.0f);
    Tween::DelayedCall(5.0f, [] {});
    Frames(1);
    engine.reset();
    EXPECT_EQ(Tween::Instance(), nullptr);
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);

    platform::EngineConfig config;
    config.dataDir = dir.path();
    engine = std::make_unique<platform::Engine>(config);
    engine->CreateGameObject("Initialiser").AddComponent<Tween>();
    Tween::Init(300, 30, 0, false);
    EXPECT_NE(Tween::Instance(), nullptr);
    // Frame numbers restart from 0 instead of carrying on from the frame run under the previous
    // engine.
    EXPECT_EQ(Tween::Frame(TweenType::Update), 0);
    int calls = 0;
    Tween::DelayedCall(0.25f, [&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

TEST(TweenWithoutComponent, WarnsOnceThatNothingAdvancesTheCases) {
    platform::Log::SetEcho(false);
    platform::Log::Clear();
    testing_support::TempDir dir;
    platform::EngineConfig config;
    config.dataDir = dir.path();
    platform::Engine engine(config);
    // Init prepares the scheduler, but the passes come from the component, which is absent here,
    // so cases can be started and then stand still.
    Tween::Init(300, 30, 0, false);
    int calls = 0;
    Tween::DelayedCall(0.1f, [&] { ++calls; });
    // A second start tells one warning in total from one warning per case.
    Tween::DelayedCall(0.1f, [&] { ++calls; });
    engine.Run(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning), 1u);
    EXPECT_TRUE(platform::Log::Contains("No Tween component is running"));
}

}  // namespace
