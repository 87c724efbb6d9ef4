/*
 * Drives the waiting sign in simulated time and checks its bar, callback and fade at chosen
 * moments. SetUp builds a fresh sign for each test; the test then starts a fill with Initialise
 * and steps the engine with Run, so the sum of the Run calls since the last Initialise decides
 * what is expected.
 */
#include "tables/waiting_indicator_behaviour.h"

#include <gtest/gtest.h>

#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace {

constexpr float DT = 1.0f / 100.0f;

class WaitingIndicatorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        sign = &WaitingIndicatorBehaviour::Build(engine().CreateGameObject("Sign"));
    }
    void Run(float seconds) { Step(seconds, DT); }

    WaitingIndicatorBehaviour* sign = nullptr;
};

TEST_F(WaitingIndicatorTest, FillEmptiesInATenthOfASecondRunsTheCallbackOnceAndFadesOut) {
    int calls = 0;
    sign->Initialise(5.0f, [&] { ++calls; });  // the asked-for duration does not change the fill time
    EXPECT_TRUE(sign->IsActive());
    EXPECT_FLOAT_EQ(sign->fillbarImage->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(sign->canvasGroup->alpha, 0.0f);

    Run(0.05f);
    // One frame of DT moves the bar by about 0.1, so the tolerance lets it be one frame early or
    // late.
    EXPECT_NEAR(sign->fillbarImage->fillAmount(), 0.5f, 0.11f);
    EXPECT_EQ(calls, 0);
    Run(0.07f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sign->IsActive());
    EXPECT_FLOAT_EQ(sign->fillbarImage->fillAmount(), 0.0f);
    EXPECT_TRUE(sign->gameObject().activeSelf()) << "still fading out";

    Run(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(sign->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(sign->gameObject().activeSelf());
}

TEST_F(WaitingIndicatorTest, RestartReplacesTheFirstCallbackAndDisableDropsIt) {
    int first = 0, second = 0, third = 0;
    sign->Initialise(0.0f, [&] { ++first; });
    Run(0.06f);
    sign->Initialise(0.0f, [&] { ++second; });
    EXPECT_FLOAT_EQ(sign->fillbarImage->fillAmount(), 1.0f) << "a restart begins from a full bar";
    Run(0.06f);
    // 0.12 s have passed since the first start but only 0.06 s since the second, so a first
    // callback that survived the restart would show up here.
    EXPECT_EQ(first + second, 0) << "the restarted fill needs its full tenth of a second";
    Run(0.06f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    sign->gameObject().SetActive(true);
    sign->Initialise(0.0f, [&] { ++third; });
    Run(0.05f);
    sign->Disable();
    EXPECT_FALSE(sign->IsActive());
    Run(0.6f);
    EXPECT_EQ(third, 0);
    EXPECT_FALSE(sign->gameObject().activeSelf());
}

TEST_F(WaitingIndicatorTest, ACallbackThatStartsANewFillKeepsTheSignRunning) {
    int rounds = 0;
    // The function calls for itself again, so it is a named std::function captured by reference
    // and has to outlive the last fill. Rounds 1 and 2 start a new fill from inside the callback;
    // three fills take about 0.3 s of the 0.5 s run.
    std::function<void()> again = [&] {
        if (++rounds < 3) sign->Initialise(0.0f, again);
    };
    sign->Initialise(0.0f, again);
    Run(0.5f);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(sign->IsActive());
}

}  // namespace
