/*
 * Limits a loaded number to its bounds and logs a warning only when that changes it.
 */
#include "core/save/loaded_value.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace Velmora {

int LoadedInRange(int value, int min, int max, std::string_view what) {
    // std::clamp requires ordered bounds; with min 0 and max -1, only 0 is allowed.
    if (max < min) max = min;
    if (value >= min && value <= max) return value;
    const int used = std::clamp(value, min, max);
    platform::Log::Warning("[Save Controller]: save: " + std::string(what) + " " + std::to_string(value) +
                           " is outside " + std::to_string(min) + ".." + std::to_string(max) + "; using " +
                           std::to_string(used));
    return used;
}

}  // namespace Velmora
