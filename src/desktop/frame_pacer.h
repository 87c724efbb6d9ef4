#pragma once

#include <chrono>

namespace platform::desktop {

/// Keeps the window's loop to a frame rate when the buffer swap does not wait for the display — no vsync
/// from the driver, a virtual display, a compositor that lets the window run free. Without it the loop
/// draws as fast as the processor allows, burning it (and a phone's battery) on frames nobody sees. While
/// the swap does wait, the display paces the loop and the pacer leaves it alone.
///
/// Each frame the loop reports how long its swap took (SwapTook), then asks when the next frame is due
/// (NextFrameAt) and sleeps until then. Frames are due on a fixed schedule, so sleeping a little too long
/// once does not slow the rate; after a frame that ran late the next starts at once and the schedule
/// again from there, so a slow stretch is never made up with a burst.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// A swap that takes at least this share of a frame is taken for one that waits for the display.
    static constexpr double WAITING_SWAP = 0.25;
    /// How many frames in a row must tell otherwise before the pacer changes its mind about the swap.
    static constexpr int SWAPS_TO_DECIDE = 8;

    /// Paces to `framesPerSecond` (60 when it is not a positive rate).
    explicit FramePacer(int framesPerSecond);

    /// Sets the rate frames are due at (60 when `framesPerSecond` is not positive).
    void SetRate(int framesPerSecond);
    /// How long this frame's swap took.
    void SwapTook(Clock::duration swap);
    /// When the next frame is due: `now` while the swap waits for the display (or at the first frame).
    Clock::time_point NextFrameAt(Clock::time_point now);
    /// The loop is being held to the rate (the swap does not wait).
    bool pacing() const { return pacing_; }
    Clock::duration period() const { return period_; }

private:
    Clock::duration period_{};
    bool pacing_ = false;
    int against_ = 0;  // swaps in a row that say the opposite of `pacing_`
    bool scheduled_ = false;
    Clock::time_point due_{};
};

}  // namespace platform::desktop
