/*
 * Tests the scheduler's rules without an engine, by calling Tween::RunPass with chosen times and
 * watching what the cases do. SetUp initialises the scheduler, a test starts its cases, and Step
 * then plays one pass of one type, which advances the cases of that type and fires their
 * callbacks. Results show in captured variables, in the shared events list and in ActiveId and
 * Count. Completing a case by hand takes effect in the next pass rather than in the call, so
 * checks sit on both sides of a Step.
 */
#include "core/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tween/tween_case_collection.h"
#include "core/tween/tween_cases.h"
#include "platform/log.h"
#include "platform/statics.h"

using Velmora::Ease;
using Velmora::Tween;
using Velmora::TweenCasePtr;
using Velmora::TweenType;

namespace {

// Drives the scheduler directly: quarter-second steps are exact in binary, so progress sums are exact.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        Tween::Init(300, 30, 0, false);
    }
    void TearDown() override { Tween::Init(0, 0, 0, false); }

    // Hands over the scaled time, the unscaled time and the scale separately, so one pass can
    // serve both kinds of case: dt 0.25 at scale 0 gives 0 scaled and 0.25 unscaled seconds.
    static void Step(float dt = 0.25f, float timeScale = 1.0f, TweenType type = TweenType::Update) {
        Tween::RunPass(type, dt * timeScale, dt, timeScale);
    }
    static void Steps(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) Step(dt);
    }

    std::vector<std::string> events;
    // The callback owns a copy of the name but points to the fixture, so it must not run after the
    // fixture is gone.
    auto Record(std::string name) {
        return [this, name] { events.push_back(name); };
    }
};

TEST_F(TweenTest, DelayedCallFiresOnThePassThatUsesUpItsTime) {
    struct Row {
        float delay;
        int passesBeforeCall;  // -1: called at once
    };
    // A delay of zero or less calls back inside DelayedCall, which then returns null. Reaching the
    // delay is enough, so 1.0 s takes exactly four passes, while 1.1 s needs a fifth because four
    // give just 1.0 s.
    const Row rows[] = {{-1.0f, -1}, {0.0f, -1}, {0.25f, 1}, {1.0f, 4}, {1.1f, 5}};
    for (const Row& row : rows) {
        int calls = 0;
        auto tweenCase = Tween::DelayedCall(row.delay, [&] { ++calls; });
        if (row.passesBeforeCall < 0) {
            EXPECT_EQ(tweenCase, nullptr);
            EXPECT_EQ(calls, 1) << row.delay;
            continue;
        }
        ASSERT_NE(tweenCase, nullptr);
        // Stopping one pass short shows that the call does not come early.
        Steps(row.passesBeforeCall - 1);
        EXPECT_EQ(calls, 0) << row.delay;
        Step();
        EXPECT_EQ(calls, 1) << row.delay;
        Steps(3);
        EXPECT_EQ(calls, 1) << "a completed case never fires again";
        // An id of -1 marks a case that no longer holds a slot in the scheduler, although the
        // pointer kept here can still be used.
        EXPECT_EQ(tweenCase->ActiveId(), -1);
        EXPECT_FALSE(tweenCase->IsActive());
    }
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
}

TEST_F(TweenTest, CaseDelayHoldsTheValueUntilThePassAfterItIsUsedUp) {
    std::vector<float> values;
    Tween::DoFloat(
        0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); }, 0.5f);
    Steps(2);  // 0.25 + 0.25 of delay: nothing applied yet
    EXPECT_TRUE(values.empty());
    Steps(4);
    EXPECT_EQ(values,
              (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f}));  // last pass: value, then final value
}

TEST_F(TweenTest, EasingShapesTheValue) {
    float value = -1.0f;
    Tween::DoFloat(0.0f, 8.0f, 1.0f, [&](float v) { value = v; })->SetEasing(Ease::Type::QuadIn);
    Steps(2);
    EXPECT_FLOAT_EQ(value, 2.0f);  // 8 · 0.5²

    Velmora::AnimationCurve curve = Velmora::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    Tween::DoFloat(0.0f, 8.0f, 1.0f, [&](float v) { value = v; })->SetCurveEasing(curve);
    // The first tween is still running and writes 8 · 0.75² = 4.5 to the same variable in this
    // pass. The second was started later and so runs later, which leaves its 8 · 0.75 = 6 in
    // place.
    Step();
    EXPECT_FLOAT_EQ(value, 6.0f);  // reversed curve at 0.25
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledCasesAndLetsUnscaledRun) {
    float scaled = 0.0f, unscaled = 0.0f;
    int scaledDelayed = 0, unscaledDelayed = 0, scaledNext = 0, unscaledNext = 0;
    Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
    Tween::DoFloat(
        0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }, 0.0f, true);
    Tween::DelayedCall(0.25f, [&] { ++scaledDelayed; });
    Tween::DelayedCall(
        0.25f, [&] { ++unscaledDelayed; }, true);
    Tween::NextFrame([&] { ++scaledNext; });
    Tween::NextFrame([&] { ++unscaledNext; }, 1, true);

    // The frozen passes bring no scaled time but still raise the frame count, which matters for
    // scaledNext below.
    Step(0.25f, 0.0f);
    Step(0.25f, 0.0f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_EQ(scaledDelayed, 0);
    EXPECT_EQ(unscaledDelayed, 1);
    EXPECT_EQ(scaledNext, 0);
    EXPECT_EQ(unscaledNext, 1);

    Step(0.25f, 1.0f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_EQ(scaledDelayed, 1);
    EXPECT_EQ(scaledNext, 1);  // its frame was passed while frozen, so it fires on the first live pass
}

TEST_F(TweenTest, CompleteOnAPausedCaseFinishesItOnTheNextPass) {
    float value = 0.0f;
    int completions = 0;
    // With a duration of 10 s the tween stays far from its end in this test, so the final 4 can
    // come only from Complete.
    auto tweenCase = Tween::DoFloat(0.0f, 4.0f, 10.0f, [&](float v) { value = v; });
    tweenCase->OnComplete([&] { ++completions; });
    tweenCase->Pause();
    Steps(2);
    EXPECT_FLOAT_EQ(value, 0.0f);

    // Complete has to lift the pause as well, because a paused case is passed over and would not
    // reach its end.
    tweenCase->Complete();
    EXPECT_FALSE(tweenCase->IsPaused());
    EXPECT_EQ(completions, 0) << "the final value and callbacks wait for the pass";
    Step();
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
}

TEST_F(TweenTest, KillInsideCallbacksAndTwiceHasNoFurtherEffect) {
    TweenCasePtr self;
    TweenCasePtr victim;
    int victimCalls = 0;
    // The callback reads self through a reference. This works because a delay above zero lets
    // DelayedCall return and fill self before the callback runs.
    self = Tween::DelayedCall(0.25f, [&] {
        events.push_back("self");
        self->Kill();  // already finishing: nothing more happens
        // The victim was started after self, so its turn in this pass is still to come and would
        // use up its delay. The kill must take effect before that turn.
        EXPECT_TRUE(Tween::KillActive(victim));
        EXPECT_FALSE(Tween::KillActive(victim)) << "a killed case is no longer active";
        victim->Kill();
    });
    self->OnComplete(Record("self second callback"));  // the own kill does not cut the remaining callbacks
    victim = Tween::DelayedCall(0.25f, [&] { ++victimCalls; });

    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"self", "self second callback"}));
    EXPECT_EQ(victimCalls, 0) << "killed later in the same pass: no completion";
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
    Steps(4);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_FALSE(Tween::KillActive(nullptr));
}

TEST_F(TweenTest, KillBeforeThePassSkipsTheCaseAndFreesItsSlot) {
    int calls = 0;
    auto tweenCase = Tween::DelayedCall(0.25f, [&] { ++calls; });
    tweenCase->Kill();
    tweenCase->Complete();  // too late: a killed case stays dead
    // This pass covers the full delay, so a case that ignored the kill would call back now.
    Step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweenCase->ActiveId(), -1);
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
}

TEST_F(TweenTest, NextFrameCountsPassesOfItsOwnType) {
    struct Row {
        int framesOffset;
        int updatePassesBeforeCall;
    };
    // Offsets 0 and 1 both fire on the next pass, because that is the earliest one a newly started
    // case can take part in. Offset 5 waits for the fifth.
    const Row rows[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}};
    for (const Row& row : rows) {
        int calls = 0;
        auto tweenCase = Tween::NextFrame([&] { ++calls; }, row.framesOffset);
        EXPECT_EQ(tweenCase->ResultFrame(), Tween::Frame(TweenType::Update) + row.framesOffset);
        for (int i = 0; i < 10; ++i) Step(0.25f, 1.0f, TweenType::FixedStep);  // other passes do not count
        EXPECT_EQ(calls, 0);
        Steps(row.updatePassesBeforeCall - 1, 100.0f);  // however long a frame, only the count matters
        EXPECT_EQ(calls, 0) << row.framesOffset;
        // A frame of no length still counts, since the time scale stays 1. A scaled case is held
        // back by a scale of 0, not by a delta of 0.
        Step(0.0f);
        EXPECT_EQ(calls, 1) << row.framesOffset;
    }

    int fixedCalls = 0;
    Tween::NextFrame([&] { ++fixedCalls; }, 2, false, TweenType::FixedStep);
    // Three update passes leave this case untouched; it takes two fixed passes to reach its offset
    // of 2.
    Steps(3);
    Step(0.02f, 1.0f, TweenType::FixedStep);
    EXPECT_EQ(fixedCalls, 0);
    Step(0.02f, 1.0f, TweenType::FixedStep);
    EXPECT_EQ(fixedCalls, 1);
}

TEST_F(TweenTest, GrowthWarnsOncePerGrowthAndLosesNothing) {
    // Leaves room for two update cases, so the third start has to enlarge the array.
    Tween::Init(2, 0, 0, false);
    int calls = 0;
    for (int i = 0; i < 2; ++i) Tween::DelayedCall(0.25f, [&] { ++calls; });
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning), 0u);

    // The array grows by 50 at a time: from 2 to 52 on the third case and to 102 on the
    // fifty-third, with one warning for each growth.
    Tween::DelayedCall(0.25f, [&] { ++calls; });
    EXPECT_TRUE(
        platform::Log::Contains("[Tween]: The amount of the tweens (update) was adjusted. Current size - 52. "
                                "Change the default amount to "
                                "prevent performance leak!"));
    for (int i = 3; i < 52; ++i) Tween::DelayedCall(0.25f, [&] { ++calls; });
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning), 1u);
    Tween::DelayedCall(0.25f, [&] { ++calls; });
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Warning), 2u);
    EXPECT_EQ(Tween::Capacity(TweenType::Update), 102);

    Tween::NextFrame([] {}, 1, false, TweenType::LateFrame);  // the late array starts empty
    EXPECT_TRUE(platform::Log::Contains("(late) was adjusted. Current size - 50."));

    Step();
    // The starts were 2 + 1 + 49 + 1 = 53, and each must fire although the array was enlarged
    // twice in between.
    EXPECT_EQ(calls, 53);
}

TEST_F(TweenTest, PassRunsCasesInStartOrderAndCallbacksInAddedOrder) {
    Tween::DelayedCall(0.5f, Record("b"));  // longer: completes on the second pass
    auto a = Tween::DelayedCall(0.25f, Record("a1"));
    a->OnComplete(Record("a2"));
    a->OnComplete([this] {
        events.push_back("a3");
        // Started inside the pass: first advanced by the next pass, so it fires one pass later.
        Tween::DelayedCall(0.25f, Record("started in a"));
    });
    Tween::DelayedCall(0.25f, Record("c"));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a1", "a2", "a3", "c"}));
    // Both remaining cases finish in this pass, and b comes first because it was started before
    // the one created inside a.
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a1", "a2", "a3", "c", "b", "started in a"}));
}

TEST_F(TweenTest, RemovalLeavesHolesThatCompactionClosesInOrder) {
    std::vector<TweenCasePtr> cases;
    // These cases merely occupy slots: they need no callback, and ten seconds keep them running
    // through the single pass below.
    for (int i = 0; i < 5; ++i) cases.push_back(Tween::DelayedCall(10.0f, nullptr));
    cases[1]->Kill();
    cases[3]->Kill();
    Step();
    EXPECT_EQ(Tween::Count(TweenType::Update), 3);
    auto added = Tween::DelayedCall(10.0f, nullptr);
    // The survivors 0, 2 and 4 move down to ids 0, 1 and 2 in their old order, and the new case
    // takes 3. An id can therefore change while its case runs and should not be stored.
    EXPECT_EQ(cases[0]->ActiveId(), 0);
    EXPECT_EQ(cases[2]->ActiveId(), 1);
    EXPECT_EQ(cases[4]->ActiveId(), 2);
    EXPECT_EQ(added->ActiveId(), 3);
}

TEST_F(TweenTest, PauseResumeAndRemoveActOnOneTypeOnly) {
    float update = 0.0f, fixed = 0.0f;
    int fixedCompletions = 0;
    Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { update = v; });
    Tween::DoFloat(
        0.0f, 1.0f, 1.0f, [&](float v) { fixed = v; }, 0.0f, false, TweenType::FixedStep)
        ->OnComplete([&] { ++fixedCompletions; });

    // The fixed case has the same range and duration, so its 0.25 below is what the update case
    // would have reached without the pause.
    Tween::Pause(TweenType::Update);
    Step();
    Step(0.25f, 1.0f, TweenType::FixedStep);
    EXPECT_FLOAT_EQ(update, 0.0f);
    EXPECT_FLOAT_EQ(fixed, 0.25f);

    Tween::Resume(TweenType::Update);
    Step();
    EXPECT_FLOAT_EQ(update, 0.25f);

    Tween::PauseAll();
    Step();
    Step(0.25f, 1.0f, TweenType::FixedStep);
    EXPECT_FLOAT_EQ(update, 0.25f);
    EXPECT_FLOAT_EQ(fixed, 0.25f);
    Tween::ResumeAll();

    Tween::Remove(TweenType::FixedStep);
    // Eight passes amount to 2 s, more than the 0.75 s the case had left, so a survivor would have
    // completed.
    for (int i = 0; i < 8; ++i) Step(0.25f, 1.0f, TweenType::FixedStep);
    EXPECT_FLOAT_EQ(fixed, 0.25f);
    EXPECT_EQ(fixedCompletions, 0) << "removed cases complete nothing";
    EXPECT_EQ(Tween::Count(TweenType::FixedStep), 0);
    EXPECT_EQ(Tween::Count(TweenType::Update), 1);

    Tween::RemoveAll();
    Step();
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
}

TEST_F(TweenTest, SetTypeMovesARunningCaseToTheOtherPass) {
    float value = 0.0f;
    auto tweenCase = Tween::DoFloat(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    // The case must leave the update array as it joins the fixed one; if it stayed in both, it
    // would be advanced twice.
    tweenCase->SetType(TweenType::FixedStep);
    Step();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(0.25f, 1.0f, TweenType::FixedStep);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
    EXPECT_EQ(Tween::Count(TweenType::FixedStep), 1);
}

TEST_F(TweenTest, ConditionColorAndZeroDurationCases) {
    bool ready = false;
    int met = 0;
    // The condition is asked again on later passes, and the case completes on the first pass that
    // finds it true.
    Tween::DoWaitForCondition([&] { return ready; })->OnComplete([&] { ++met; });
    Steps(3);
    EXPECT_EQ(met, 0);
    ready = true;
    Step();
    EXPECT_EQ(met, 1);

    platform::Color color;
    Tween::DoColor(platform::Color(0, 0, 0, 0), platform::Color(1, 0.5f, 0, 1), 1.0f,
                   [&](const platform::Color& c) { color = c; });
    // Each channel has gone half of its own way, so green reads 0.25 on its way from 0 to 0.5.
    // These values are exact in binary, which allows a plain equality check.
    Steps(2);
    EXPECT_EQ(color, platform::Color(0.5f, 0.25f, 0.0f, 0.5f));

    // A zero-length tween finishes on its first pass even when the frame took no time.
    float value = 0.0f;
    Tween::DoFloat(
        0.0f, 3.0f, 0.0f, [&](float v) { value = v; }, 0.0f, true);
    Step(0.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, PropertyCaseStartsFromTheCurrentValueAndDiesWithItsObject) {
    float property = 2.0f;
    bool alive = true;
    int completions = 0;
    // The start value comes from the getter, 2 here, so half of the way to 6 is 4. The last
    // argument tells whether the animated object still lives; once it returns false, the case ends
    // without writing again.
    auto tweenCase =
        Velmora::DoProperty<float>([&] { return property; }, [&](const float& v) { property = v; }, 6.0f,
                                   1.0f, 0.0f, false, TweenType::Update, [&] { return alive; });
    tweenCase->OnComplete([&] { ++completions; });
    Steps(2);
    EXPECT_FLOAT_EQ(property, 4.0f);
    alive = false;
    Steps(4);
    EXPECT_FLOAT_EQ(property, 4.0f);
    EXPECT_EQ(completions, 0) << "a case whose object is gone ends silently";
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
}

TEST_F(TweenTest, CollectionCompletesAfterItsLastCase) {
    // Cases started between Begin and End join the collection without being passed to it. The one
    // started after End has the same delay as the short one but does not belong.
    auto collection = Tween::BeginTweenCaseCollection();
    Tween::DelayedCall(0.25f, Record("short"));
    Tween::DelayedCall(0.5f, Record("long"));
    Tween::EndTweenCaseCollection();
    Tween::DelayedCall(0.25f, Record("outside"));  // not recorded
    collection->OnComplete(Record("all"));
    EXPECT_EQ(collection->Size(), 2u);

    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"short", "outside"}));
    // The collection calls back in the same pass as its last member and after that member's own
    // callback, not one pass later.
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"short", "outside", "long", "all"}));

    // An empty collection has nothing to wait for.
    auto empty = Tween::BeginTweenCaseCollection();
    Tween::EndTweenCaseCollection();
    // The callback runs inside OnComplete itself, with no pass in between.
    empty->OnComplete(Record("empty"));
    EXPECT_EQ(events.back(), "empty");

    // A killed collection never calls back.
    auto killed = Tween::BeginTweenCaseCollection();
    Tween::DelayedCall(0.25f, Record("killed member"));
    Tween::EndTweenCaseCollection();
    killed->OnComplete(Record("killed collection"));
    killed->Kill();
    Steps(2);
    // Killing the collection kills its member too: had the member run, its name would now be the
    // last event.
    EXPECT_EQ(events.back(), "empty");
}

TEST_F(TweenTest, StaticResetClearsEveryRunningCase) {
    int calls = 0;
    auto tweenCase = Tween::DelayedCall(0.25f, [&] { ++calls; });
    Tween::NextFrame([&] { ++calls; });
    // The zero-length pass fires the frame-counting case and uses up none of the 0.25 s delay, so
    // one case is still running at the reset.
    Step(0.0f);
    EXPECT_EQ(calls, 1);
    platform::Statics::ResetAll();
    EXPECT_EQ(Tween::Count(TweenType::Update), 0);
    EXPECT_EQ(Tween::Frame(TweenType::Update), 0);
    // The pointer held here outlives the reset, and its id shows that the case has been detached
    // from the scheduler.
    EXPECT_EQ(tweenCase->ActiveId(), -1);
    // A quarter second would use up the delay if the case were still registered.
    Step();
    EXPECT_EQ(calls, 1);
}

}  // namespace
