#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"

namespace platform {

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing lets go of the lock
    fd_ = -1;
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    Release();
    const std::string path = folder + "/" + FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder the game cannot write to is reported where the game writes; it plays on without a lock.
        Log::Warning("[Files]: cannot lock the data folder " + folder + " (" + std::strerror(errno) + ")");
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
            ::close(fd);
            error = "the data folder " + folder + " is in use by another running game" +
                    (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
                    "; quit that one first or choose another --data-dir";
            return false;
        }
        // File systems without locks (some network mounts): nothing to stop a second run, so say so.
        Log::Warning("[Files]: cannot lock the data folder " + folder + " (" + std::strerror(why) + ")");
        ::close(fd);
        return true;
    }
    // Who holds it, for the line a second run shows.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The lock holds without the number.
    }
    fd_ = fd;
    return true;
}

}  // namespace platform
