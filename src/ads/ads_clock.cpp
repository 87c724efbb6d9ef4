#include "ads/ads_clock.h"

#include <optional>

#include "platform/statics.h"
#include "platform/time.h"

namespace Velmora {

namespace {

// Taken on first use after each start of the game, when the engine's real time is still near 0.
std::optional<DateTime> origin;

TOYSHOP_STATIC_RESET({ origin.reset(); });

}  // namespace

DateTime AdsClock::UtcNow() {
    const double since = platform::Time::realtimeSinceStartup();
    if (!origin)
        origin = DateTimeNow() -
                 std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(since));
    return *origin +
           std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(since));
}

double AdsClock::UnixSeconds() {
    return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
}

}  // namespace Velmora
