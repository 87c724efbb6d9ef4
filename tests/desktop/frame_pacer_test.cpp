/*
 * Checks how FramePacer decides between leaving the frame rate to the display and timing the
 * frames itself. Time here is a plain variable that Loop moves forward by arithmetic, so nothing
 * sleeps and results don't depend on the machine. The tests feed in long or short swap times, then
 * look at the pacing state and at when frames begin.
 */
#ifdef TOYSHOP_DESKTOP_TESTS
#include "desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Drives a pacer as the window loop does: each frame works, swaps, then sleeps until the frame the pacer
// names (waking `overshoot` late, as a sleep does). Returns when each frame began.
struct Loop {
    FramePacer pacer{60};
    Clock::time_point now{};
    microseconds overshoot{300};

    Clock::time_point Frame(Clock::duration work, Clock::duration swap) {
        const Clock::time_point began = now;
        now += work + swap;
        // The swap is reported before the due time is asked for, so the answer already takes this
        // frame's swap into account.
        pacer.SwapTook(swap);
        const Clock::time_point due = pacer.NextFrameAt(now);
        EXPECT_GE(due, now) << "a frame is never due in the past";
        // A due time equal to now means no sleep, so no overshoot is added either.
        if (due > now) now = due + overshoot;
        return began;
    }
};

TEST(FramePacer, ASwapThatWaitsForTheDisplayIsLeftToPaceTheLoop) {
    Loop loop;
    for (int i = 0; i < 100; ++i) {
        const Clock::time_point before = loop.now;
        loop.Frame(milliseconds(3), milliseconds(13));
        // 3 ms of work plus 13 ms of swap is 16 ms, short of the 16.67 ms period, so a pacer that
        // still slept would push the clock past this exact value.
        EXPECT_EQ(loop.now, before + milliseconds(16)) << "no sleep on top of the display's own wait";
    }
    EXPECT_FALSE(loop.pacer.pacing());
}

TEST(FramePacer, ASwapThatDoesNotWaitIsHeldToTheRateOnAFixedSchedule) {
    Loop loop;
    for (int i = 0; i < FramePacer::SWAPS_TO_DECIDE; ++i) loop.Frame(milliseconds(2), microseconds(100));
    ASSERT_TRUE(loop.pacer.pacing());
    const Clock::time_point first = loop.Frame(milliseconds(2), microseconds(100));
    Clock::time_point last = first;
    for (int i = 1; i <= 120; ++i) last = loop.Frame(milliseconds(2), microseconds(100));
    // 120 frames later, two seconds on: oversleeping never slowed it, and no frame came early.
    const double seconds = std::chrono::duration<double>(last - first).count();
    // If each 0.3 ms overshoot carried over into the next due time, 120 frames would drift by 36
    // ms, far outside the 1 ms tolerance.
    EXPECT_NEAR(seconds, 2.0, 0.001);
}

TEST(FramePacer, AFrameThatRanLateIsFollowedAtOnceAndNotMadeUpForWithABurst) {
    Loop loop;
    for (int i = 0; i < FramePacer::SWAPS_TO_DECIDE + 5; ++i) loop.Frame(milliseconds(2), microseconds(100));
    ASSERT_TRUE(loop.pacer.pacing());
    // This frame takes 50.1 ms, about three periods. A schedule still counting from before it
    // would let the following frames run only 2.1 ms apart.
    loop.Frame(milliseconds(50), microseconds(100));
    const Clock::time_point afterStall = loop.now;
    EXPECT_EQ(loop.Frame(milliseconds(2), microseconds(100)), afterStall) << "the next frame starts at once";
    const Clock::time_point a = loop.Frame(milliseconds(2), microseconds(100));
    const Clock::time_point b = loop.Frame(milliseconds(2), microseconds(100));
    EXPECT_GE(b - a, loop.pacer.period()) << "then a frame's time apart again, not crowded to catch up";
}

TEST(FramePacer, OneOddSwapChangesNothingAndARunOfThemDoes) {
    Loop loop;
    for (int i = 0; i < FramePacer::SWAPS_TO_DECIDE; ++i) loop.Frame(milliseconds(2), microseconds(100));
    ASSERT_TRUE(loop.pacer.pacing());
    loop.Frame(milliseconds(2), milliseconds(15));
    EXPECT_TRUE(loop.pacer.pacing()) << "one swap that waited (a late vblank) is not vsync coming on";
    for (int i = 0; i < FramePacer::SWAPS_TO_DECIDE; ++i) loop.Frame(milliseconds(2), milliseconds(15));
    EXPECT_FALSE(loop.pacer.pacing()) << "vsync came on: the display paces the loop again";
}

TEST(FramePacer, TheRateIsTheOneAskedForOrSixty) {
    struct Case {
        int asked;
        Clock::duration period;
    };
    const Clock::duration second = std::chrono::seconds(1);
    for (const Case& c : {Case{60, second / 60}, Case{30, second / 30}, Case{144, second / 144},
                          Case{0, second / 60}, Case{-1, second / 60}}) {
        FramePacer pacer(c.asked);
        EXPECT_EQ(pacer.period(), c.period) << c.asked;
    }
}

}  // namespace
}  // namespace platform::desktop
#endif
