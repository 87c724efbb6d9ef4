#include "core/save/save_backups.h"

#include <cstdio>

#include "platform/files.h"

namespace Velmora {

void SaveBackups::AfterWrite(const std::string& path, std::string_view bytes, Clock::time_point now) {
    if (last_ && now - *last_ < EVERY) return;
    for (int n = KEEP - 1; n >= 1; --n) {
        const std::string from = Name(path, n);
        // Replacing the older copy is the point: it is the one that goes.
        if (platform::Files::Exists(from)) std::rename(from.c_str(), Name(path, n + 1).c_str());
    }
    // A copy of its own, not a second name for the same file: damage to one must not reach the other.
    if (platform::Files::WriteAtomic(Name(path, 1), bytes)) last_ = now;
}

}  // namespace Velmora
