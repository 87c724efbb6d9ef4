#pragma once

#include <string>

namespace platform {

/// Keeps other runs of the game off a data folder while this one plays in it: two games on one folder
/// would each write their own progress over the other's. The lock is "<folder>/lock", held with flock()
/// for as long as the object lives; the system lets go of it when the process ends in any way, so a
/// killed run never leaves the folder locked.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock of `folder`; false with `error` set to one line naming the folder (and the process
    /// that holds it) when another run has it.
    bool Acquire(const std::string& folder, std::string& error);
    /// Lets go of the lock (also done by the destructor).
    void Release();
    bool held() const { return fd_ >= 0; }

    static constexpr const char* FILE_NAME = "lock";

private:
    int fd_ = -1;
};

}  // namespace platform
