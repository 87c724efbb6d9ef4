#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/service_thread.h"

namespace platform {

/// A configuration value: a switch, a whole number, a number or a text.
using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;

/// Where an active value comes from.
enum class RemoteValueSource { Static = 0, Default = 1, Remote = 2 };

/// Substitute of the remote configuration service. The "server" is `remote_config.json` in the data folder:
/// one JSON object of key → value, read when a fetch reaches it. Values are typed by the defaults the game
/// registers: a remote value that does not fit its default's type is refused (one log line) and the default
/// stays. Fetches are answered from the service's own thread.
class RemoteConfig {
public:
    static constexpr const char* FILE_NAME = "remote_config.json";
    /// What a server sends is a few kilobytes; larger files are refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 4u << 20;

    /// `dataFolder` is where `remote_config.json` is looked for.
    explicit RemoteConfig(std::filesystem::path dataFolder);
    ~RemoteConfig();

    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    /// Registers built-in values; later calls add to and replace earlier ones.
    void SetDefaults(const std::map<std::string, RemoteValue>& defaults);

    /// Fetches the remote values unless a fetch younger than `cacheSeconds` (service clock) succeeded, and
    /// answers `done(success)` on the service thread. Offline, or with a malformed file, it fails and the
    /// values already active stay; a missing file is a successful fetch of no values.
    void FetchAsync(double cacheSeconds, std::function<void(bool success)> done);
    /// Makes the last fetched values active; returns whether any active value changed.
    bool Activate();
    /// FetchAsync, then Activate on success, then `done(success)`.
    void FetchAndActivateAsync(double cacheSeconds, std::function<void(bool success)> done);

    /// Active value of `key` as a switch (false when unknown). Numbers count as true when not 0.
    bool GetBool(const std::string& key) const;
    /// Active value as a whole number (0 when unknown); numbers are truncated toward zero.
    std::int64_t GetInt(const std::string& key) const;
    /// Active value as a number (0 when unknown).
    double GetDouble(const std::string& key) const;
    /// Active value as text (empty when unknown).
    std::string GetString(const std::string& key) const;
    /// Active value of `key`, if it has one.
    std::optional<RemoteValue> GetValue(const std::string& key) const;
    RemoteValueSource Source(const std::string& key) const;
    /// Every key with a default or a remote value, in order.
    std::vector<std::string> Keys() const;

    /// Seconds a fetch takes and whether it fails on purpose (tests, the service file).
    void SetFetchDelay(double seconds);
    void SetFetchFails(bool fails);

    /// The file a fetch reads.
    std::filesystem::path FilePath() const { return dataFolder_ / FILE_NAME; }

    void Advance(double seconds) { thread_.Advance(seconds); }
    ServiceThread& Thread() { return thread_; }

private:
    /// Reads the file into `out`; false when the fetch fails. Logs one line for each problem.
    bool ReadFile(std::map<std::string, RemoteValue>& out);

    std::filesystem::path dataFolder_;
    mutable std::mutex mutex_;
    std::map<std::string, RemoteValue> defaults_;
    std::map<std::string, RemoteValue> fetched_;
    std::map<std::string, RemoteValue> active_;
    bool hasFetched_ = false;
    bool fetchPending_ = false;
    double lastFetchTime_ = 0.0;
    double fetchDelay_ = 0.3;
    bool fetchFails_ = false;
    ServiceThread thread_;
};

}  // namespace platform
