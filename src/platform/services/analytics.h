#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/service_thread.h"

namespace platform {

/// A parameter value of an analytics event.
using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

/// One named parameter; events keep their parameters in the order they were given.
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

/// One event as the service received it.
struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    /// The first parameter called `name`, if any.
    const AnalyticsValue* Find(std::string_view parameterName) const;
};

/// Substitute of the analytics service: every event is appended as one JSON line to `analytics.jsonl` in the
/// data folder and kept in memory for tests. Events may be sent from any thread. The file is written on the
/// service thread (at its next Advance when synchronous), so a frame that sends an event never waits for the
/// disk; whatever is still unwritten when the service goes away is written then.
///
/// Line format: {"event":"AdPaid","params":[{"name":"Placeholder","value":"Interstitial Ad"}, …]}; the
/// parameters are a list because an event may carry the same name twice.
class Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    /// Events kept in memory; older ones stay only in the file.
    static constexpr std::size_t MEMORY_CAPACITY = 65536;
    /// The file is rotated at this size: it moves to "<file>.1" (replacing the one before) and a new file
    /// starts, so the log of a game played for months never fills the disk the save needs.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 8u << 20;

    explicit Analytics(std::filesystem::path dataFolder);
    ~Analytics();

    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    /// Asks whether the service's dependencies are available; answers on the service thread.
    void CheckDependencies(std::function<void(bool available)> done);
    /// Whether a dependency check answers "available" (tests, the service file).
    void SetDependenciesAvailable(bool available);

    /// Sends an event without parameters.
    void LogEvent(std::string_view name);
    /// Sends an event with its parameters.
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);

    /// Events received, oldest first (at most MEMORY_CAPACITY).
    std::vector<AnalyticsEvent> Events() const;
    /// Names of the events received, oldest first.
    std::vector<std::string> EventNames() const;
    /// Number of events called `name` still in memory.
    std::size_t Count(std::string_view name) const;
    /// Forgets the events in memory; the file keeps them.
    void ClearMemory();
    /// Writes the events not yet in the file now, on the caller's thread.
    void Flush();

    /// The debug-logging switch of the service: each event is also written to the log.
    void SetDebugLogging(bool enabled);

    /// The file events are appended to, and the one before it.
    std::filesystem::path FilePath() const { return dataFolder_ / FILE_NAME; }
    std::filesystem::path OlderFilePath() const { return dataFolder_ / (std::string(FILE_NAME) + ".1"); }

    /// One event as its JSON line (without the line break).
    static std::string ToJsonLine(const AnalyticsEvent& event);

    void Advance(double seconds) { thread_.Advance(seconds); }
    ServiceThread& Thread() { return thread_; }

private:
    /// Appends the lines sent since the last write to the file, in the order they were sent.
    void WriteUnwritten();
    void WriteLine(const std::string& line);  // caller holds fileMutex_

    std::filesystem::path dataFolder_;
    mutable std::mutex mutex_;
    std::deque<AnalyticsEvent> events_;
    /// Lines sent and not yet taken by a write (under mutex_).
    std::vector<std::string> unwritten_;
    /// Held by a write from taking its lines to the end, so two writes never interleave; it guards the
    /// file, its size and its failure.
    std::mutex fileMutex_;
    std::ofstream file_;
    std::uintmax_t fileBytes_ = 0;
    bool fileFailed_ = false;
    // Under mutex_.
    bool dependenciesAvailable_ = true;
    bool debugLogging_ = false;
    double checkDelay_ = 0.1;
    ServiceThread thread_;
};

}  // namespace platform
