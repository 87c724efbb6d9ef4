/*
 * Checks a task queue that runs its work on a thread of its own against a clock. In the
 * synchronous mode the thread starts in, the test moves the clock with Advance, which returns once
 * the tasks due by then have run, so results can be compared straight after the call. With that
 * mode off, tasks run without Advance and the test has to poll. Tasks report through a locked
 * Journal or through atomics, because they run on a different thread from the test body.
 */
#include "platform/services/service_thread.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::ServiceThread;

// Collects what the tasks did, from whichever thread they ran on.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    std::vector<std::thread::id> threads;
    // Both vectors grow under one lock, so entries[i] was added from threads[i].
    void Add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so the caller can compare it after the lock is released.
    std::vector<std::string> Entries() {
        std::lock_guard lock(mutex);
        return entries;
    }
};

TEST(ServiceThread, SynchronousTasksRunOnlyInsideAdvanceInDueOrderOnTheirOwnThread) {
    ServiceThread thread("test");
    Journal journal;
    thread.Post(1.0, [&] { journal.Add("b"); });
    thread.Post(0.5, [&] { journal.Add("a"); });
    thread.Post(1.0, [&] { journal.Add("c"); });  // same due time as "b": posting order decides
    thread.Post(0.0, [&] { journal.Add("now"); });

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(journal.Entries().empty()) << "a synchronous service ran a task outside Advance";

    // The clock goes from 0 to 0.6: the tasks due at 0.0 and 0.5 run in due order, not posting
    // order, and the two due at 1.0 stay queued.
    thread.Advance(0.6);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"now", "a"}));
    thread.Advance(0.4);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"now", "a", "b", "c"}));
    EXPECT_EQ(thread.Pending(), 0u);
    for (std::thread::id id : journal.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(ServiceThread, AdvanceWaitsForChainsOfTasksDueWithinIt) {
    ServiceThread thread("test");
    Journal journal;
    thread.Post(0.125, [&] {
        journal.Add("first");
        thread.Post(0.0, [&] {
            journal.Add("second");
            // Counted from the 0.125 this chain was due at, not from the 0.5 the clock reached: due 0.625.
            thread.Post(0.5, [&] { journal.Add("third at " + std::to_string(thread.Now())); });
        });
    });
    thread.Advance(0.5);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(thread.Pending(), 1u);
    // 0.5 + 0.125 is exactly 0.625 in binary floating point, so the third task is due at the very
    // end of this step and still runs.
    thread.Advance(0.125);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"first", "second", "third at 0.625000"}));
}

TEST(ServiceThread, FreeRunningTasksArriveWithoutWaitingForTheCaller) {
    ServiceThread thread("test");
    thread.SetSynchronous(false);
    std::atomic<bool> ran{false};
    thread.Post(0.0, [&] { ran = true; });
    // Waits for at least a second in 2 ms steps before giving up, and leaves early once the task
    // has run.
    for (int i = 0; i < 500 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(ran);
}

TEST(ServiceThread, StopDropsPendingTasksAndLaterPosts) {
    std::atomic<int> runs{0};
    {
        // The inner block destroys the thread before runs is checked, so a task run during
        // destruction would be counted too.
        ServiceThread thread("test");
        thread.Post(1.0, [&] { ++runs; });
        thread.Stop();
        thread.Post(0.0, [&] { ++runs; });
        thread.Advance(5.0);
        EXPECT_EQ(thread.Pending(), 0u);
    }
    EXPECT_EQ(runs, 0);
}

TEST(ServiceThread, ExceptionInATaskIsLoggedAndTheThreadGoesOn) {
    ServiceThread thread("test");
    std::atomic<bool> after{false};
    thread.Post(0.0, [] { throw std::runtime_error("boom"); });
    thread.Post(0.0, [&] { after = true; });
    // The throwing task was posted first with the same due time, so the second one can only set
    // the flag if the worker outlives the exception.
    thread.Advance(0.0);
    EXPECT_TRUE(after);
}

}  // namespace
