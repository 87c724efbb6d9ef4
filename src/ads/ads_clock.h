#pragma once

#include "core/save/date_time.h"

namespace Velmora {

/// The wall clock the ad timing rules read: the wall-clock instant the engine started plus the real time
/// its frames have reported since. It moves with the frames, so headless runs and tests drive it by
/// stepping the engine, and the desktop's real frame times keep it on the wall clock.
class AdsClock {
public:
    /// The current instant (UTC).
    static DateTime UtcNow();
    /// Seconds since the Unix epoch.
    static double UnixSeconds();
};

}  // namespace Velmora
