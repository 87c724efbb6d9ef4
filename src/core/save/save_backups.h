#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

/// The last few good saves beside the save file: "save.1" (the newest) to "save.3" (the oldest). The writer
/// keeps a copy of what it has just written at most once a minute, so a save damaged on the disk costs at
/// most a few minutes of play: the store then carries on from the newest copy that reads.
class SaveBackups {
public:
    using Clock = std::chrono::steady_clock;
    /// Copies kept.
    static constexpr int KEEP = 3;
    /// Least time between two copies.
    static constexpr std::chrono::seconds EVERY{60};

    /// Copy `n` (1 = newest) of the save at `path`.
    static std::string Name(const std::string& path, int n) { return path + "." + std::to_string(n); }

    /// After `bytes` were written to `path`: when the last copy is EVERY old (or there is none yet in this
    /// run), the older copies move down one place (the oldest goes) and `bytes` become copy 1. Runs on the
    /// writer thread, one write at a time; a copy that fails is logged and tried again with the next write.
    void AfterWrite(const std::string& path, std::string_view bytes, Clock::time_point now);

private:
    std::optional<Clock::time_point> last_;
};

}  // namespace Velmora
