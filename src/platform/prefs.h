#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

/// Key/value preference store of ints, floats and strings, kept in prefs.json in the data folder.
/// Changes are handed to the preferences' own writer thread at the end of the frame they were made in
/// (and by Save()), which replaces the file atomically; the main thread never waits for the disk.
/// Main thread only, apart from the writer's own bookkeeping.
class Prefs {
public:
    /// A preferences file is a few hundred bytes; larger ones are refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

    /// Loads `path`; a file that cannot be used (not valid JSON, nested too deep, too large, not a
    /// regular file) is logged in one line, kept aside as "<path>.unreadable", and the store starts empty.
    static void Open(const std::string& path);
    /// Writes pending changes, waits for the writer and forgets the store (the engine calls it on shutdown).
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
    /// Hands the changes made since the last write to the writer thread; after a failed write only once
    /// RETRY_SECONDS have passed, unless `force` (closing). While a write is under way the next one waits
    /// for a later call, so a setting dragged every frame costs one write at a time.
    static void Save(bool force = false);
    /// True while changes have not reached the file.
    static bool IsDirty();
    /// Blocks until every write handed over so far has finished.
    static void WaitForWrites();

private:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value>;
    static void Set(const std::string& key, Value value);
    static void Changed();
    /// The file's text for `values` (runs on the writer thread).
    static std::string Text(const Values& values);

    static std::string path_;
    static Values values_;
    /// Main thread: counts changes; the last count handed to the writer.
    static std::uint64_t version_;
    static std::uint64_t handedVersion_;
    /// Written by the writer thread.
    static std::atomic<std::uint64_t> writtenVersion_;
    static std::atomic<bool> lastWriteFailed_;
    static std::atomic<int> writesUnderWay_;
    static std::atomic<std::chrono::steady_clock::rep> retryAfter_;
};

}  // namespace platform
