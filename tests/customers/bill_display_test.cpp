// The bill over the shipped shop's cash desk: it shows while a customer pays there, with what that
// customer pays, and goes when the payment is made.

#include <gtest/gtest.h>

#include "bot/autopilot.h"
#include "customers/bill_display.h"
#include "customers/queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_helper.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "support/shipped_level_fixture.h"

namespace {

using ShippedBill = testing_support::ShippedLevelFixture;

TEST_F(ShippedBill, ShowsWhatTheCustomerAtTheTillPaysWhileItPays) {
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(level->zones.at(0));
    ASSERT_TRUE(links);
    ASSERT_EQ(links->billingCanvas.size(), links->takeawayCounter.size()) << "one bill per cash desk";
    platform::GameObject* canvas = links->billingCanvas.at(0);
    ASSERT_NE(canvas, nullptr);
    auto* bill = canvas->GetComponent<BillDisplay>();
    // The frame loop below reads the amount's text without a check, so a missing part has to stop
    // the test here.
    ASSERT_TRUE(bill && bill->amount && bill->fill);
    EXPECT_FALSE(canvas->activeSelf()) << "nobody pays yet";
    EXPECT_GT(canvas->transform().position().y, 5.0f) << "above the desk";

    Autopilot::Attach(session->engine());  // it mans the till
    int shown = 0, hidden = 0;
    bool wasUp = false;
    // At most 7200 frames, which is 120 s of play; the loop ends early once the bill has gone away
    // twice.
    for (int frame = 0; frame < 60 * 120 && hidden < 2; ++frame) {
        Step(1.0f / 60.0f);
        const bool up = canvas->activeInHierarchy();
        if (up) {
            ++shown;
            // Looked up again on every frame the bill is up, because the front of the line changes
            // as customers leave. The text must match whoever stands first at that moment.
            const auto& line = links->cashCounterQueuePoint->CustomersInQueue();
            ASSERT_FALSE(line.empty()) << "a bill with nobody at the till";
            EXPECT_EQ(bill->amount->text, "+" + CurrenciesHelper::Format(line.front()->ShopperPayment()));
        }
        // Counts the change from up to down, not the frames spent hidden. Reaching 2 therefore
        // proves that the bill came back for another payment after the first.
        if (wasUp && !up) ++hidden;
        wasUp = up;
    }
    EXPECT_GT(shown, 0) << "the bill showed";
    EXPECT_GE(hidden, 2) << "and went after each payment";
}

}  // namespace
