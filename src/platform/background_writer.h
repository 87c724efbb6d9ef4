#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

/// One background thread that runs write jobs one at a time, in the order they were queued, so two
/// writes of a file never overlap and the newest snapshot always lands last, and the file I/O stays off
/// the main thread (the save store and the preferences have one each). The thread starts with the
/// first job; `Shutdown` finishes every queued job before joining, so no started save is lost. Where the
/// build has no threads (THREADS_AVAILABLE), a job runs inside Enqueue, still one at a time and in
/// order.
class BackgroundWriter {
public:
    using Job = std::function<void()>;

    BackgroundWriter() = default;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    ~BackgroundWriter();

    /// Queues `job` behind every job queued before it.
    void Enqueue(Job job);
    /// Blocks until every queued job has finished.
    void WaitIdle();
    /// Finishes every queued job, then stops and joins the thread; a later Enqueue starts it again.
    void Shutdown();
    /// Jobs queued or running.
    std::size_t Pending();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
