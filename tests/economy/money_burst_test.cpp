/*
 * Checks that a stream of money bursts is spread over a time window and limited in number. The
 * fixture starts the tween scheduler before anything is requested and installs a callback that
 * counts bursts; the cases then request streams, step the clock and compare the counts.
 */
#include "economy/money_burst.h"

#include <gtest/gtest.h>

#include "core/tween/tween.h"
#include "support/engine_fixture.h"

namespace {

class MoneyBurstTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Tween").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        MoneyBurst::SetPlayerBurst([this] { ++bursts; });
    }
    int bursts = 0;
};

TEST_F(MoneyBurstTest, AShowerOfThousandsIsAFewDozenBurstsOverTheSameSecond) {
    EXPECT_EQ(MoneyBurst::PlayStream(5000), MoneyBurst::MAX_STREAM_BURSTS);
    EXPECT_LE(Velmora::Tween::Count(Velmora::TweenType::Update), MoneyBurst::MAX_STREAM_BURSTS);
    Step(MoneyBurst::STREAM_START - 0.02f);
    EXPECT_EQ(bursts, 0);
    Step(0.3f);
    EXPECT_GT(bursts, 0);
    EXPECT_LT(bursts, MoneyBurst::MAX_STREAM_BURSTS) << "the bursts are spread over the window";
    Step(MoneyBurst::STREAM_END - MoneyBurst::STREAM_START);
    EXPECT_EQ(bursts, MoneyBurst::MAX_STREAM_BURSTS);
    EXPECT_EQ(MoneyBurst::PendingBursts(), 0);
}

TEST_F(MoneyBurstTest, SmallRequestsPlayInFullAndOverlappingStreamsStayBounded) {
    EXPECT_EQ(MoneyBurst::PlayStream(3), 3);
    EXPECT_EQ(MoneyBurst::PlayStream(5000), MoneyBurst::MAX_STREAM_BURSTS);
    // The streams of 3 and MAX_STREAM_BURSTS are still pending, so this one gets only what is left
    // under MAX_PENDING_BURSTS and the next gets 0. The return value is the number accepted, not
    // the number asked for.
    EXPECT_EQ(MoneyBurst::PlayStream(5000),
              MoneyBurst::MAX_PENDING_BURSTS - MoneyBurst::MAX_STREAM_BURSTS - 3);
    EXPECT_EQ(MoneyBurst::PlayStream(5000), 0);
    EXPECT_EQ(MoneyBurst::PlayStream(-1), 0);
    Step(1.1f);
    EXPECT_EQ(bursts, MoneyBurst::MAX_PENDING_BURSTS);
    EXPECT_EQ(MoneyBurst::PlayStream(10), 10) << "room again once the earlier streams have played";
}

TEST_F(MoneyBurstTest, BurstsWithoutAPlayerPlayNothing) {
    MoneyBurst::PlayStream(5);
    // Cleared before the first burst is due: the pending ones still run out, but do not count as
    // played.
    MoneyBurst::ClearPlayerBurst();
    Step(1.1f);
    EXPECT_EQ(bursts, 0);
    EXPECT_EQ(MoneyBurst::PlayedBursts(), 0);
    EXPECT_EQ(MoneyBurst::PendingBursts(), 0);
}

}  // namespace
