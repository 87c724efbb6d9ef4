/*
 * Checks that listeners may change an event's list while it is being raised: a listener can drop
 * itself by handle, and one added meanwhile waits for the next raise.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

using platform::Event;
using platform::ListenerHandle;

TEST(Event, ListenersRunInOrderAndMayRemoveThemselvesWhileRaised) {
    Event<int> e;
    std::vector<int> seen;
    ListenerHandle second = 0;
    e.Add([&](int v) { seen.push_back(v); });
    second = e.Add([&](int v) {
        seen.push_back(v * 10);
        e.Remove(second);
    });
    e.Add([&](int v) {
        seen.push_back(v * 100);
        e.Add([&](int) { seen.push_back(-1); });  // joins from the next raise on
    });
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 100}));
    seen.clear();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 200, -1}));
    e.Remove(12345);
    // 3 added - 1 removed + 2 joined = 4; the unknown handle 12345 took nothing away.
    EXPECT_EQ(e.Count(), 4u);  // the third listener added one on each raise
}
