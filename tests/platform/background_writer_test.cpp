/*
 * Queues jobs of uneven length on a background writer and checks that they run one at a time, in
 * the order they were queued, and that the writer takes work again after a shutdown.
 */
#include "platform/background_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(BackgroundWriter, RunsJobsOneAtATimeInOrder) {
    platform::BackgroundWriter writer;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::mt19937 random(3);
    for (int i = 0; i < 40; ++i) {
        const int pause = static_cast<int>(random() % 300);
        writer.Enqueue([&, i, pause] {
            // ++running counts this job in before the maximum is taken, so two overlapping jobs
            // would show up as 2 in the final check.
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            std::this_thread::sleep_for(std::chrono::microseconds(pause));
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            --running;
        });
    }
    writer.Shutdown();  // finishes everything queued
    ASSERT_EQ(order.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(mostAtOnce.load(), 1);
    writer.Enqueue([&] { order.push_back(40); });  // usable again after a shutdown
    writer.WaitIdle();
    EXPECT_EQ(order.back(), 40);
}

}  // namespace
