/*
 * Locates the data folder and reads, replaces, moves and deletes files through POSIX calls and
 * std::filesystem. Writing goes to a temp file that is renamed over the target once its bytes are
 * synced, so a reader sees either the old content or the new. The temp names carry the writer's
 * process id, which lets the sweep run on choosing the folder tell leftovers of ended processes
 * from writes still going on. Failures come back as return values, and successful changes are
 * passed to one shared listener.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/log.h"

namespace platform {

std::string Files::dataDir_;
std::function<void(const std::string&)> Files::changeListener_;

void Files::SetChangeListener(std::function<void(const std::string& path)> listener) {
    changeListener_ = std::move(listener);
}

void Files::Changed(const std::string& path) {
    // Calling an empty std::function would throw, so having no listener is tested for here.
    if (changeListener_) changeListener_(path);
}

namespace fs = std::filesystem;

void Files::SetDataDir(const std::string& explicitDir) {
    std::string dir = explicitDir;
    // An environment variable that is set but empty counts as unset. With neither usable, the
    // folder is relative to the working directory.
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = std::string(xdg) + "/toyshop";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = std::string(home) + "/.local/share/toyshop";
        } else {
            dir = "./toyshop-data";
        }
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error("[Files]: cannot create data folder " + dir + ": " + ec.message());
    // Stored even when the folder could not be created, so later writes fail and log on their own.
    dataDir_ = dir;
    SweepStaleTemps(dir);
}

int Files::SweepStaleTemps(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The last mark counts, as the file's own name may contain ".tmp-" too.
        const std::size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos) continue;
        // "<file>.tmp-<pid>-<n>": a writer that is still running may be about to rename its file.
        const std::string rest = name.substr(mark + 5);
        const std::size_t dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        char* digitsEnd = nullptr;
        const long pid = std::strtol(rest.c_str(), &digitsEnd, 10);
        // For "save.json.tmp-412-7" the rest is "412-7", the dash is at 3 and parsing must stop
        // exactly there. The id must also be positive, because kill takes zero and negative values
        // as process groups.
        if (digitsEnd != rest.c_str() + dash || pid <= 0) continue;
        // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it does
        // but belongs to another user. This process's own temp files stay for the same reason.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    if (removed > 0)
        Log::Info("[Files]: removed " + std::to_string(removed) + " unfinished write(s) of ended runs in " +
                  folder);
    return removed;
}

const std::string& Files::DataDir() {
    // Asking for the folder before one was set picks the default, which also creates and sweeps
    // it.
    if (dataDir_.empty()) SetDataDir("");
    return dataDir_;
}

std::string Files::PathInData(std::string_view name) {
    return DataDir() + "/" + std::string(name);
}

namespace {
// write may take only part of the bytes, so the loop advances by what was accepted and repeats a
// call that a signal interrupted. Empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    // Shared by all threads of the process, so simultaneous writes to one path draw different
    // numbers; the process id in the name separates processes.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    auto fail = [&](const char* what) {
        // Read before unlink and the logging, either of which may change errno. `temp` stays empty
        // until a file has been created, so a failed create deletes nothing.
        const std::string reason = std::strerror(errno);
        if (!temp.empty()) ::unlink(temp.c_str());
        Log::Error("[Files]: could not write " + path + " (" + what + ": " + reason + ")");
        return false;
    };
    // A name already taken (a file left by someone, a link planted there) is never opened: the next
    // number is tried instead.
    int fd = -1;
    for (int attempt = 0; attempt < TEMP_NAME_TRIES && fd < 0; ++attempt) {
        const std::string name =
            path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
            temp = name;
        else if (errno != EEXIST && errno != ELOOP)
            break;
    }
    if (fd < 0) return fail("create");
    // The reason is the failed call's, not the close's after it.
    auto closeAndFail = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return fail(what);
    };
    if (!WriteAll(fd, bytes)) return closeAndFail("write");
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (::fsync(fd) != 0) return closeAndFail("fsync");
    // A failed close goes to `fail` directly, since the descriptor must not be closed a second
    // time.
    if (::close(fd) != 0) return fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    // Make the rename itself durable.
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent part, so the working directory is synced. The new content is
    // already in place here, so a failure of this step does not fail the write.
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    Changed(path);
    return true;
}

std::optional<std::string> Files::ReadAll(const std::string& path, std::string* reason,
                                          std::size_t maxBytes) {
    auto refuse = [&](std::string why) -> std::optional<std::string> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO does not wait for a writer; a regular file reads as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return refuse("it does not exist");
        return refuse(std::string("it cannot be read (") + std::strerror(errno) + ")");
    }
    struct stat info {};
    // The checks use the open descriptor, not the path, so they hold for the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("it is not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return refuse("it is " + std::to_string(info.st_size) + " bytes, more than the " +
                      std::to_string(maxBytes) + " allowed");
    }
    std::string bytes;
    // The size is only a hint for the allocation; reading goes on until read returns 0.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            return refuse("it cannot be read (" + why + ")");
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > maxBytes) {
            ::close(fd);
            return refuse("it is more than the " + std::to_string(maxBytes) + " bytes allowed");
        }
    }
    ::close(fd);
    return bytes;
}

// Follows links, so a dangling link gives false, as does a lookup that fails with an error.
bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsLink(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, where status would look at its target.
    return fs::is_symlink(fs::symlink_status(path, ec));
}

namespace {

// Moves `from` to `to` unless `to` is taken (EEXIST then). renameat2 with RENAME_NOREPLACE refuses a taken
// name in the same step that moves the file, so two copies put aside at once cannot land on one name;
// where the system lacks it (the browser build's in-memory folder, one writer) a look first does.
bool MoveUnlessTaken(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
    struct stat info {};
    // lstat does not follow links, so even a dangling link counts as a taken name. Setting errno
    // to EEXIST gives the caller the same answer as the renameat2 branch.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

std::string Files::MoveAside(const std::string& from, const std::string& to) {
    for (int n = 1; n <= MOVE_ASIDE_NAMES; ++n) {
        // For "save.bad" the names are "save.bad", "save.bad.2", and so on up to "save.bad.1000".
        std::string name = n == 1 ? to : to + "." + std::to_string(n);
        if (MoveUnlessTaken(from, name)) {
            Changed(from);
            Changed(name);
            return name;
        }
        // Only a taken name is worth another try; other errors end the search.
        if (errno != EEXIST) {
            Log::Error("[Files]: could not move " + from + " to " + name + ": " + std::strerror(errno));
            return {};
        }
    }
    Log::Error("[Files]: could not move " + from + " aside: " + to + " and " +
               std::to_string(MOVE_ASIDE_NAMES - 1) + " more names after it are taken");
    return {};
}

bool Files::Remove(const std::string& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    const bool gone = !fs::exists(path, ec);
    // A file that was missing from the start gives true, but the listener is not told, as nothing
    // changed.
    if (removed && gone) Changed(path);
    return gone;
}

bool Files::Move(const std::string& from, const std::string& to) {
    // rename does not copy between file systems, so such a move fails and leaves `from` where it
    // was.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Log::Error("[Files]: could not move " + from + " to " + to + ": " + std::strerror(errno));
        return false;
    }
    Changed(to);
    return true;
}

}  // namespace platform
