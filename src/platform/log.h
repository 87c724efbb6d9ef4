#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// One line written to the log.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// Process-wide log: every line goes to standard error (when echo is on) and into an in-memory ring that
/// tests and the simulator's report read. Safe to call from any thread.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// The most recent lines, oldest first (at most `Capacity()`).
    static std::vector<LogLine> Lines();
    /// True when a line containing `fragment` was written since the last `Clear()`.
    static bool Contains(std::string_view fragment);
    /// Number of lines at `level` or above still in the ring.
    static std::size_t Count(LogLevel atLeast);
    static void Clear();

    /// Whether lines are echoed to standard error (on by default; tests may turn it off).
    static void SetEcho(bool echo);
    /// Minimum level echoed to standard error.
    static void SetEchoLevel(LogLevel level);
    /// An extra sink (a log file, the developer overlay); called under the log's lock.
    static void SetSink(std::function<void(const LogLine&)> sink);

    static constexpr std::size_t Capacity() { return 4096; }
    /// Longer lines are cut to this many bytes (and say how much was cut): a line echoing a value read
    /// from a file must not carry the whole file with it.
    static constexpr std::size_t MAX_LINE_BYTES = 1000;

private:
    struct State {
        std::mutex mutex;
        std::deque<LogLine> ring;
        bool echo = true;
        LogLevel echoLevel = LogLevel::Info;
        std::function<void(const LogLine&)> sink;
    };
    static State& state();
};

}  // namespace platform
