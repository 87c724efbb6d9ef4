/*
 * Runs queued jobs one after another, on a thread started by the first job or, in a build without
 * threads, inside Enqueue. With a thread, the mutex guards the queue, the running count and the
 * stop flag. Run sleeps on wake_ until there is work or a stop request, and signals idle_ once the
 * queue has drained.
 */
#include "platform/background_writer.h"

#include "platform/threads.h"

namespace platform {

BackgroundWriter::~BackgroundWriter() {
    Shutdown();
}

void BackgroundWriter::Enqueue(Job job) {
    if constexpr (!THREADS_AVAILABLE) {
        // No thread to hand it to: the job runs now, after any it was queued behind (a job that queues
        // another while it runs).
        jobs_.push_back(std::move(job));
        // A job that queues another gets here with running_ at 1. Returning leaves the new job to
        // the outer loop, so jobs never nest.
        if (running_ > 0) return;
        while (!jobs_.empty()) {
            Job next = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
            next();
            --running_;
        }
        return;
    }
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void BackgroundWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void BackgroundWriter::Shutdown() {
    std::thread finishing;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        // Moving the thread out allows joining without the mutex, which Run needs to finish its
        // jobs, and leaves thread_ non-joinable, so a later Enqueue starts a new one.
        finishing = std::move(thread_);
    }
    wake_.notify_one();
    finishing.join();
}

std::size_t BackgroundWriter::Pending() {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping with nothing left to write
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        // Released during the job so that others, and the job itself, can queue more meanwhile.
        lock.unlock();
        job();
        lock.lock();
        --running_;
        if (jobs_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace platform
