#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

/// The worker thread of one outside service: tasks are posted with a delay and run on this thread, never on
/// the caller's. Time is driven: `Advance` moves the service's clock by the frame's unscaled time.
///
/// In synchronous mode (the headless default) tasks run only inside `Advance`, which returns once every
/// task due by then has run, so a run stays reproducible although callbacks come from another thread.
/// Otherwise (the desktop) a due task runs as soon as the thread gets to it, in the middle of a frame or
/// between frames, as a real service's callbacks would. A build without threads (platform::THREADS_AVAILABLE)
/// runs due tasks inside `Advance` on the caller's thread, in either mode.
class ServiceThread {
public:
    /// Starts the thread; `name` appears in log lines about it.
    explicit ServiceThread(std::string name);
    /// Stops the thread; tasks not yet run are dropped.
    ~ServiceThread();

    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    /// Runs `task` on the service thread once the clock has moved `delaySeconds` past `Now()`. Safe from any
    /// thread, the service thread included. Tasks due at the same time run in the order they were posted.
    void Post(double delaySeconds, std::function<void()> task);

    /// Moves the clock by `seconds` (negative values count as 0) and, in synchronous mode, waits until every
    /// task due by the new time has run (tasks posted meanwhile with no delay included).
    void Advance(double seconds);

    /// The service clock in seconds since the thread started; inside a task, the time that task was due.
    double Now() const;

    /// Synchronous (true, default) or free-running delivery, see the class comment.
    void SetSynchronous(bool synchronous);
    bool IsSynchronous() const;

    /// True when called from this service's own thread.
    bool OnServiceThread() const;

    /// Number of tasks posted and not yet run.
    std::size_t Pending() const;

    /// Drops every task not yet run (a task that is running finishes).
    void CancelAll();

    /// Stops and joins the thread; later posts are dropped. Owners call it before their own fields go away,
    /// so no task can run into a half-destroyed owner.
    void Stop();

    const std::string& Name() const { return name_; }

private:
    struct Task {
        double due;
        std::uint64_t sequence;
        std::function<void()> run;
    };

    void Loop();
    /// Takes the earliest task off the heap and runs it with the lock released.
    void RunNext(std::unique_lock<std::mutex>& lock);
    bool HasRunnableTask() const;  // caller holds mutex_
    bool IsSettled() const;        // caller holds mutex_

    std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::vector<Task> tasks_;  // a min-heap on (due, sequence)
    std::uint64_t nextSequence_ = 0;
    double now_ = 0.0;
    double runningDue_ = 0.0;
    bool synchronous_ = true;
    int advancing_ = 0;
    bool running_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace platform
