#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The persistent data folder and safe file access in it. Thread-safe once the folder is set.
class Files {
public:
    /// Chooses the data folder: `explicitDir` when given, else $XDG_DATA_HOME/toyshop, else
    /// ~/.local/share/toyshop; creates it when missing (a failure is logged, not thrown).
    static void SetDataDir(const std::string& explicitDir);
    /// Deletes the temp files (`<file>.tmp-<pid>-<n>`) that writers killed mid-write left in `folder`;
    /// files of a writer that is still running stay. Returns how many went.
    static int SweepStaleTemps(const std::string& folder);
    /// The data folder, without a trailing slash.
    static const std::string& DataDir();
    /// DataDir() + "/" + name.
    static std::string PathInData(std::string_view name);

    /// Files larger than this are refused unread unless a reader allows more.
    static constexpr std::size_t MAX_READ_BYTES = 64u << 20;
    /// Names MoveAside tries before it gives up.
    static constexpr int MOVE_ASIDE_NAMES = 1000;
    /// Attempts at a free temp name before a write gives up.
    static constexpr int TEMP_NAME_TRIES = 16;

    /// Replaces `path` as a whole with `bytes`: temp file beside it, fsync, rename, fsync of the folder.
    /// The temp file is always a new file of this writer's own (never an existing file, never through a
    /// link someone placed at its name). On failure logs one error naming the path, leaves any previous
    /// file intact and returns false.
    static bool WriteAtomic(const std::string& path, std::string_view bytes);
    /// Whole content of the regular file at `path`, or nothing with `reason` ("it does not exist", "it is
    /// not a regular file", "it is N bytes, more than M", "it cannot be read (...)"). Only regular files
    /// are read: a FIFO or a device in a file's place would block or never end.
    static std::optional<std::string> ReadAll(const std::string& path, std::string* reason = nullptr,
                                              std::size_t maxBytes = MAX_READ_BYTES);
    static bool Exists(const std::string& path);
    /// True when `path` is a symbolic link (dangling or not).
    static bool IsLink(const std::string& path);
    /// Moves `from` to `to`, or when that name is taken to the first free one of "<to>.2", "<to>.3", …,
    /// never replacing anything. The name it went to, or empty (logged) when it could not be moved.
    static std::string MoveAside(const std::string& from, const std::string& to);
    /// Deletes a file; true when it is gone afterwards.
    static bool Remove(const std::string& path);
    /// Moves `from` over `to` (replacing it); logs and returns false on failure.
    static bool Move(const std::string& from, const std::string& to);

    /// Called on the writing thread after every change that WriteAtomic, Move or Remove made, with the path
    /// changed. The browser build keeps the data folder in memory and copies it to the page's persistent
    /// storage when it hears of a change; nothing listens on the desktop. Set it before any writer starts.
    static void SetChangeListener(std::function<void(const std::string& path)> listener);

private:
    static void Changed(const std::string& path);

    static std::string dataDir_;
    static std::function<void(const std::string&)> changeListener_;
};

}  // namespace platform
