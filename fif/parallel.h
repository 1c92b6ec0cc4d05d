#pragma once

// Runs work(begin, end) over [0, count) in chunks on up to `threads` threads.

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <thread>
#include <vector>

namespace fif {

// The cores the calling thread may run on: a process pinned with taskset or
// held to a share of a machine by its cgroup gains nothing from more threads
// than that, and loses to their switching.
inline int UsableCores() {
    // Sized for the machine's CPU numbers, which may exceed a cpu_set_t's.
    const unsigned hardware = std::thread::hardware_concurrency();
    for (int cpus = std::max(1024, static_cast<int>(hardware)); cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) {
            break;
        }
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool known = sched_getaffinity(0, size, set) == 0;
        const int count = known ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (known) {
            return std::max(count, 1);
        }
        if (errno != EINVAL) {
            break;
        }
    }
    return hardware ? static_cast<int>(hardware) : 1;
}

// wanted, or for 0 (or less) every usable core.
inline int ThreadCount(int wanted) {
    return wanted > 0 ? wanted : UsableCores();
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
