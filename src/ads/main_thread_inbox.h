#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/// Where outside services leave work for the main thread: any thread posts, the owner's frame update
/// runs what was posted, in order. Shared with the callbacks handed to services, so a late answer after the
/// owner has gone lands in a closed inbox instead of a destroyed object.
class MainThreadInbox {
public:
    /// Leaves `work` for the owner's next frame update; dropped once the inbox is closed.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (!closed_) items_.push_back(std::move(work));
    }
    /// Runs what was posted before this call (work posted meanwhile waits for the next call).
    void RunPosted() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(items_);
        }
        for (auto& work : batch) work();
    }
    /// Drops what is waiting and everything posted later.
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        items_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> items_;
    bool closed_ = false;
};
