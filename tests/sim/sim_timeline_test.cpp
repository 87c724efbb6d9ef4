#include "sim/sim_timeline.h"

#include <gtest/gtest.h>

namespace {

TEST(SimTimelineTest, MinuteRowsCarryTheTotalsAndAffordableSpansAreHalfOpen) {
    SimTimeline timeline;
    // 150 seconds: affordable over [10, 20) and [55, 65), and again from 140 to the end.
    for (long long s = 1; s <= 150; ++s) {
        const bool affordable = (s >= 10 && s < 20) || (s >= 55 && s < 65) || s >= 140;
        PadOffer offer{2, affordable ? 50 : 80, 60};
        if (s >= 140) offer = {1, 30, 30};   // exactly the money held is enough
        if (s == 120) offer = {0, -1, 999};  // no pad at all: nothing to buy, whatever the money
        timeline.Second(s, offer, {s * 10, s * 3, s / 10, s / 50});
    }
    const auto rows = timeline.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].dump(),
              R"({"minute":1,"money":60,"moneyEarned":600,"moneySpent":180,"customersServed":6,)"
              R"("unlocks":1,"openPads":2,"cheapestPad":50,"affordableSeconds":16})");
    EXPECT_EQ(rows[1].dump(),
              R"({"minute":2,"money":999,"moneyEarned":1200,"moneySpent":360,"customersServed":12,)"
              R"("unlocks":2,"openPads":0,"cheapestPad":null,"affordableSeconds":4})");
    EXPECT_EQ(timeline.AffordableSpans().dump(), "[[10,20],[55,65],[140,151]]");
}

}  // namespace
