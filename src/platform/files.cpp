#include "platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"

namespace platform {

std::string Files::dataDir_;
std::function<void(const std::string&)> Files::changeListener_;

void Files::SetChangeListener(std::function<void(const std::string& path)> listener) {
    changeListener_ = std::move(listener);
}

void Files::Changed(const std::string& path) {
    if (changeListener_) changeListener_(path);
}

namespace fs = std::filesystem;

void Files::SetDataDir(const std::string& explicitDir) {
    std::string dir = explicitDir;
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
    dataDir_ = dir;
    SweepStaleTemps(dir);
}

int Files::SweepStaleTemps(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos) continue;
        // "<file>.tmp-<pid>-<n>": a writer that is still running may be about to rename its file.
        const std::string rest = name.substr(mark + 5);
        const std::size_t dash = rest.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        char* digitsEnd = nullptr;
        const long pid = std::strtol(rest.c_str(), &digitsEnd, 10);
        if (digitsEnd != rest.c_str() + dash || pid <= 0) continue;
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
    if (dataDir_.empty()) SetDataDir("");
    return dataDir_;
}

std::string Files::PathInData(std::string_view name) {
    return DataDir() + "/" + std::string(name);
}

namespace {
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
    static std::atomic<unsigned> counter{0};
    const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    auto fail = [&](const char* what) {
        const std::string reason = std::strerror(errno);
        ::unlink(temp.c_str());
        Log::Error("[Files]: could not write " + path + " (" + what + ": " + reason + ")");
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create");
    if (!WriteAll(fd, bytes)) {
        ::close(fd);
        return fail("write");
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("fsync");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    // Make the rename itself durable.
    const std::string folder = fs::path(path).parent_path().string();
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    Changed(path);
    return true;
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::Remove(const std::string& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    const bool gone = !fs::exists(path, ec);
    if (removed && gone) Changed(path);
    return gone;
}

bool Files::Move(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Log::Error("[Files]: could not move " + from + " to " + to + ": " + std::strerror(errno));
        return false;
    }
    Changed(to);
    return true;
}

}  // namespace platform
