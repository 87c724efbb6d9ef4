#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

/// A fresh data folder under /tmp for one benchmark run, removed with everything in it afterwards.
/// `path()` is empty when the folder could not be made.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag) {
        std::string pattern = "/tmp/toyshop-bench-" + tag + "-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
