#pragma once

// Runs work(begin, end) over [0, count) in chunks on up to `threads` threads.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace fif {

inline int ThreadCount(int wanted) {
    if (wanted > 0) {
        return wanted;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? static_cast<int>(cores) : 1;
}

template <class Work>
void ParallelFor(std::size_t count, int threads, std::size_t chunk, Work&& work) {
    chunk = std::max<std::size_t>(chunk, 1);
    const std::size_t chunks = (count + chunk - 1) / chunk;
    const int used = static_cast<int>(std::min<std::size_t>(std::max(threads, 1), chunks));
    if (used <= 1) {
        if (count) {
            work(std::size_t{0}, count);
        }
        return;
    }
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (;;) {
            const std::size_t begin = next.fetch_add(chunk);
            if (begin >= count) {
                return;
            }
            work(begin, std::min(count, begin + chunk));
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < used; ++i) {
        pool.emplace_back(run);
    }
    run();
    for (auto& t : pool) {
        t.join();
    }
}

}  // namespace fif
