#include "desktop/frame_pacer.h"

namespace platform::desktop {

FramePacer::FramePacer(int framesPerSecond) {
    SetRate(framesPerSecond);
}

void FramePacer::SetRate(int framesPerSecond) {
    const Clock::duration period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) /
                                   (framesPerSecond > 0 ? framesPerSecond : 60);
    if (period != period_) scheduled_ = false;
    period_ = period;
}

void FramePacer::SwapTook(Clock::duration swap) {
    const bool waits = std::chrono::duration<double>(swap).count() >=
                       WAITING_SWAP * std::chrono::duration<double>(period_).count();
    // Pacing is right when the swap does not wait; one odd frame (a stall, a late vblank) changes nothing.
    if (waits != pacing_) {
        against_ = 0;
        return;
    }
    if (++against_ < SWAPS_TO_DECIDE) return;
    pacing_ = !waits;
    against_ = 0;
    scheduled_ = false;
}

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point now) {
    if (!pacing_) return now;
    if (!scheduled_) {
        // The first paced frame: it starts now, and the schedule from it.
        scheduled_ = true;
        due_ = now;
        return due_;
    }
    due_ += period_;
    // A frame that ran past the next one's time: that one starts now, and the schedule from it.
    if (due_ < now) due_ = now;
    return due_;
}

}  // namespace platform::desktop
