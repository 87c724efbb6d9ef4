#include "platform/services/service_thread.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/threads.h"

namespace platform {

namespace {

// std::push_heap builds a max-heap; inverting the order keeps the earliest task on top.
struct LaterFirst {
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        if (a.due != b.due) return a.due > b.due;
        return a.sequence > b.sequence;
    }
};

}  // namespace

ServiceThread::ServiceThread(std::string name) : name_(std::move(name)) {
    if constexpr (THREADS_AVAILABLE) thread_ = std::thread([this] { Loop(); });
}

ServiceThread::~ServiceThread() {
    Stop();
}

void ServiceThread::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_ && !thread_.joinable()) return;
        stopped_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    settled_.notify_all();
    if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id()) thread_.join();
}

void ServiceThread::Post(double delaySeconds, std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        // A task that posts a follow-up counts from its own due time, not from wherever the clock has got
        // to, so chains of delays do not stretch with the length of a frame.
        const double base = running_ && OnServiceThread() ? runningDue_ : now_;
        tasks_.push_back({base + std::max(0.0, delaySeconds), nextSequence_++, std::move(task)});
        std::push_heap(tasks_.begin(), tasks_.end(), LaterFirst{});
        // A task that is not due yet (or, synchronously, not before the next Advance) needs no wake-up:
        // waking the thread for nothing costs two context switches on every post.
        if (!HasRunnableTask()) return;
    }
    wake_.notify_all();
}

void ServiceThread::Advance(double seconds) {
    std::unique_lock lock(mutex_);
    if (stopped_) return;
    now_ += std::max(0.0, seconds);
    if constexpr (!THREADS_AVAILABLE) {
        // The caller's thread is the service's: every task due by now runs here, as synchronous mode would
        // have it run before Advance returns (free-running delivery has no thread to run on).
        if (running_) return;  // a task that advances its own clock
        ++advancing_;
        while (!stopped_ && !tasks_.empty() && tasks_.front().due <= now_) RunNext(lock);
        --advancing_;
        return;
    }
    // Most frames nothing falls due: then the thread sleeps on and the frame does not wait for it.
    if (IsSettled()) return;
    ++advancing_;
    if (HasRunnableTask()) wake_.notify_all();
    // A task that advances its own clock must not wait for itself.
    if (synchronous_ && !OnServiceThread()) settled_.wait(lock, [this] { return stopped_ || IsSettled(); });
    --advancing_;
}

double ServiceThread::Now() const {
    std::lock_guard lock(mutex_);
    return running_ && OnServiceThread() ? runningDue_ : now_;
}

void ServiceThread::SetSynchronous(bool synchronous) {
    {
        std::lock_guard lock(mutex_);
        synchronous_ = synchronous;
    }
    wake_.notify_all();
}

bool ServiceThread::IsSynchronous() const {
    std::lock_guard lock(mutex_);
    return synchronous_;
}

bool ServiceThread::OnServiceThread() const {
    if constexpr (!THREADS_AVAILABLE) return running_;
    return std::this_thread::get_id() == thread_.get_id();
}

std::size_t ServiceThread::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void ServiceThread::CancelAll() {
    std::lock_guard lock(mutex_);
    tasks_.clear();
    settled_.notify_all();
}

bool ServiceThread::HasRunnableTask() const {
    if (tasks_.empty() || tasks_.front().due > now_) return false;
    return !synchronous_ || advancing_ > 0;
}

bool ServiceThread::IsSettled() const {
    return !running_ && (tasks_.empty() || tasks_.front().due > now_);
}

void ServiceThread::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        if (!HasRunnableTask()) {
            settled_.notify_all();
            wake_.wait(lock, [this] { return stopped_ || HasRunnableTask(); });
            continue;
        }
        RunNext(lock);
        if (IsSettled()) settled_.notify_all();
    }
    settled_.notify_all();
}

void ServiceThread::RunNext(std::unique_lock<std::mutex>& lock) {
    std::pop_heap(tasks_.begin(), tasks_.end(), LaterFirst{});
    Task task = std::move(tasks_.back());
    tasks_.pop_back();
    running_ = true;
    runningDue_ = task.due;
    lock.unlock();
    try {
        task.run();
    } catch (const std::exception& e) {
        Log::Error("[" + name_ + "]: a service task failed: " + e.what());
    } catch (...) {
        Log::Error("[" + name_ + "]: a service task failed");
    }
    lock.lock();
    running_ = false;
}

}  // namespace platform
