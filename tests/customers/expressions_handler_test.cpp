// Emojis on the shipped level, played by the autopilot for a few minutes: a customer shows one emoji at
// a time, each for its time, and a customer taken from its pool again starts with none.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "bot/autopilot.h"
#include "customers/expressions_handler.h"
#include "customers/visitor_behaviour.h"
#include "platform/game_object.h"
#include "support/shipped_level_fixture.h"

namespace {

using ShippedEmojis = testing_support::ShippedLevelFixture;

TEST_F(ShippedEmojis, ShowOneAtATimeForItsTimeAndStayBehindWhenTheCustomerGoes) {
    Autopilot::Attach(session->engine());
    constexpr float FRAME = 1.0f / 60.0f;
    std::map<const platform::GameObject*, float> upSince;  // emoji → seconds it has been up
    std::map<const VisitorBehaviour*, bool> wasActive;
    float longest = 0.0f;
    int shownAtOnceMost = 0, emojisSeen = 0, reusedCustomers = 0, reusedWithEmoji = 0;
    float showTime = 0.0f;
    for (int frame = 0; frame < 60 * 240; ++frame) {
        session->engine().Tick(FRAME);
        for (VisitorBehaviour* customer : session->engine().FindObjectsOfType<VisitorBehaviour>(true)) {
            ExpressionsHandler* handler = customer->ExpressionHandler();
            if (!handler) continue;
            showTime = handler->showTime;
            const bool active = customer->gameObject().activeInHierarchy();
            int up = 0;
            for (const ExpressionsHandler::ExpressionDetail& detail : handler->expressionGO) {
                if (!detail.gameObject || !detail.gameObject->activeSelf()) {
                    upSince.erase(detail.gameObject);
                    continue;
                }
                ++up;
                auto [it, fresh] = upSince.emplace(detail.gameObject, 0.0f);
                if (fresh) ++emojisSeen;
                it->second += FRAME;
                longest = std::max(longest, it->second);
            }
            const auto before = wasActive.find(customer);
            if (active && before != wasActive.end() && !before->second) {
                ++reusedCustomers;
                if (up > 0) ++reusedWithEmoji;
            }
            if (!active && up > 0) ++reusedWithEmoji;  // nothing shows on a customer in its pool
            wasActive[customer] = active;
            shownAtOnceMost = std::max(shownAtOnceMost, up);
        }
    }
    EXPECT_GT(emojisSeen, 10) << "customers show emojis while they shop";
    EXPECT_EQ(shownAtOnceMost, 1) << "one emoji at a time";
    EXPECT_LE(longest, showTime + 0.1f) << "each goes after its time";
    EXPECT_GT(reusedCustomers, 0) << "the pool handed customers out again";
    EXPECT_EQ(reusedWithEmoji, 0) << "no emoji carried into the pool or a next life";
}

}  // namespace
