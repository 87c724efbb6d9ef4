/*
 * Boots the shipped game three times to check that the launch counter is part of it and that its
 * stored number survives each new boot.
 */
#include <gtest/gtest.h>

#include <string>

#include "analytics/session_counter_per_day_v.h"
#include "platform/prefs.h"
#include "platform/services/outside_services.h"
#include "support/shipped_level_fixture.h"

namespace {

using ShippedSessionCounter = testing_support::ShippedLevelFixture;

// The shipped game counts its launches: the third of a day sends its retention event, once.
TEST_F(ShippedSessionCounter, TheThirdLaunchOfADaySendsItsEvent) {
    // Asks for the current services at the moment of the call, not when the lambda is made, since
    // Boot runs in between.
    auto sent = [] { return platform::OutsideServices::Current()->GetAnalytics().Count("SessionNo3"); };
    ASSERT_NE(SessionCounterPerDayV::instance, nullptr);
    Step(2.5f);
    EXPECT_EQ(platform::Prefs::GetInt("SessionNum"), 1) << "a new installation's first launch";
    for (int launch = 2; launch <= 3; ++launch) {
        SessionOptions options;
        options.skipTutorial = true;
        Boot(options);
        Step(2.5f);
        EXPECT_EQ(platform::Prefs::GetInt("SessionNum"), launch);
    }
    EXPECT_EQ(sent(), 1u);
}

}  // namespace
