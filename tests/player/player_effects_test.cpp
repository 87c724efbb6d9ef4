// The player's own effects on the shipped level, played by the autopilot for a while: dust at the feet
// while it runs (from the run clip's footstep events), the money stream while it pays into a pad, and a
// burst whenever it collects money.

#include <gtest/gtest.h>

#include "bot/autopilot.h"
#include "platform/render/particle_system.h"
#include "support/shipped_level_fixture.h"

namespace {

using ShippedPlayerEffects = testing_support::ShippedLevelFixture;

TEST_F(ShippedPlayerEffects, DustWhileRunningMoneyWhilePayingABurstOnEachCollection) {
    platform::ParticleSystem* spend = player->moneyParticleSystem;
    platform::ParticleSystem* pickUp = player->moneyPickUpParticleSystem;
    platform::ParticleSystem* dust = player->stepParticleSystem;
    ASSERT_TRUE(spend && pickUp && dust) << "the player template carries all three";
    EXPECT_EQ(dust->transform().parent(), nullptr) << "the dust stays where the foot stepped";

    Step(1.0f);
    EXPECT_EQ(dust->playCount(), 0) << "no dust standing still";
    Autopilot::Attach(session->engine());
    int dustWhileStill = 0, spendFrames = 0, spendWhileNotPaying = 0;
    int lastDust = dust->playCount();
    for (int frame = 0; frame < 60 * 90; ++frame) {
        Step(1.0f / 60.0f);
        if (dust->playCount() != lastDust && !player->IsRunning()) ++dustWhileStill;
        lastDust = dust->playCount();
        if (spend->IsEmitting()) {
            ++spendFrames;
            if (!player->ActivePurchaseObject()) ++spendWhileNotPaying;
        }
    }
    EXPECT_GT(dust->playCount(), 20) << "a puff at every few steps of a run";
    EXPECT_EQ(dustWhileStill, 0);
    EXPECT_GT(spendFrames, 0) << "the autopilot paid into pads";
    EXPECT_EQ(spendWhileNotPaying, 0) << "the stream stops when the paying does";
    EXPECT_GT(pickUp->playCount(), 3) << "a burst per collection";
}

}  // namespace
