#pragma once

#include <chrono>
#include <map>
#include <string>
#include <variant>

namespace platform {

/// Key/value preference store of ints, floats and strings, kept in prefs.json in the data folder.
/// Changes are written atomically at the end of the frame they were made in (and by Save()).
class Prefs {
public:
    /// Loads `path`; a file that is not valid JSON is logged in one line, kept aside as
    /// "<path>.unreadable", and the store starts empty.
    static void Open(const std::string& path);
    /// Writes pending changes and forgets the store (the engine calls it on shutdown).
    static void Close();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Seconds between two tries to write changes after a failed write.
    static constexpr int RETRY_SECONDS = 30;
    /// Writes the file when anything changed since the last write; after a failed write only once
    /// RETRY_SECONDS have passed, unless `force` (closing).
    static void Save(bool force = false);
    /// True when changes wait to be written.
    static bool IsDirty() { return dirty_; }

private:
    using Value = std::variant<int, float, std::string>;
    static void Set(const std::string& key, Value value);

    static std::string path_;
    static std::map<std::string, Value> values_;
    static bool dirty_;
    static std::chrono::steady_clock::time_point retryAfter_;
};

}  // namespace platform
