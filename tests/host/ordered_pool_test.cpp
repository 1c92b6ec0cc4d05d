/*
 * Runs works through host::OrderedPool and checks what its finish callbacks see. Each Submit gives
 * the pool a work that returns a bool and a callback that receives that bool, and Drain must
 * return before the results are read, since works may still be running until then. One further
 * test narrows the process's CPU mask and compares DefaultThreads with it.
 */
#include "host/ordered_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Works that end in any order still finish in the order given, with never
// more than the bound given and unfinished.
TEST(OrderedPool, FinishesInOrderWithinItsBound) {
    for (const auto& [threads, most_pending] :
         {std::pair{1, 1}, std::pair{4, 3}, std::pair{8, 16}}) {
        host::OrderedPool pool(threads, most_pending);
        std::mt19937 random(7);
        // Filled by the finish callbacks without a lock and read after Drain has returned.
        std::vector<int> finished;
        std::atomic<int> unfinished = 0;
        int most_unfinished = 0;
        for (int i = 0; i < 200; ++i) {
            const int sleep = int(random() % 300);
            ++unfinished;
            most_unfinished = std::max(most_unfinished, unfinished.load());
            pool.Submit(
                [sleep, i] {
                    std::this_thread::sleep_for(std::chrono::microseconds(sleep));
                    return i % 3 != 0;
                },
                [&, i](bool worked) {
                    EXPECT_EQ(worked, i % 3 != 0);
                    finished.push_back(i);
                    --unfinished;
                });
        }
        pool.Drain();
        ASSERT_EQ(finished.size(), 200u) << threads;
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(finished[std::size_t(i)], i) << threads;
        // The counter goes up before Submit is entered, so the work still waiting to be let in is
        // counted too: with a bound of 3 it may reach 4.
        EXPECT_LE(most_unfinished, most_pending + 1) << threads;
    }
}

TEST(OrderedPool, AWorkThatThrowsFailsOnlyItself) {
    for (const int threads : {1, 3}) {
        host::OrderedPool pool(threads, 4);
        std::vector<bool> results;
        for (int i = 0; i < 5; ++i) {
            pool.Submit(
                [i]() -> bool {
                    // Work 2 reports false, and works 3 and 4 must still run and report true.
                    if (i == 2)
                        throw std::bad_alloc();
                    return true;
                },
                [&](bool worked) { results.push_back(worked); });
        }
        pool.Drain();
        EXPECT_EQ(results, (std::vector<bool>{true, true, false, true, true})) << threads;
    }
}

// A process pinned to one core (taskset) gets one thread, not one per core
// of the machine, all taking turns on that core.
TEST(OrderedPool, DefaultThreadsCountTheCoresTheProcessMayUse) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = host::DefaultThreads();
    // Put back before the count is checked, so a wrong count cannot leave later tests pinned to
    // one core.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(pinned, 1);
    // The count stops at 16: a mask of 4 cores gives 4, one of 64 gives 16.
    EXPECT_EQ(host::DefaultThreads(), std::min(CPU_COUNT(&before), 16));
}

}  // namespace
