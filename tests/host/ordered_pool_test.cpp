#include "host/ordered_pool.h"

#include <gtest/gtest.h>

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

}  // namespace
