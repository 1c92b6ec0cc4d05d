// Thread counts follow the cores a thread may run on, not the machine's.

#include "fif/parallel.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace {

// The first `count` CPUs of the calling thread's mask; fewer if it has fewer.
cpu_set_t FirstCpus(int count) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    EXPECT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    return chosen;
}

// On a thread of its own, whose mask dies with it.
int ThreadCountPinnedTo(int cpus, int wanted) {
    int seen = -1;
    std::thread pinned([&] {
        const cpu_set_t set = FirstCpus(cpus);
        if (sched_setaffinity(0, sizeof set, &set) == 0) {
            seen = fif::ThreadCount(wanted);
        }
    });
    pinned.join();
    return seen;
}

TEST(ThreadCount, EveryCoreMeansEveryCoreTheThreadMayUse) {
    const cpu_set_t all = FirstCpus(CPU_SETSIZE);
    const int usable = CPU_COUNT(&all);
    EXPECT_EQ(fif::ThreadCount(0), usable);
    EXPECT_EQ(ThreadCountPinnedTo(1, 0), 1);
    if (usable >= 2) {
        EXPECT_EQ(ThreadCountPinnedTo(2, 0), 2);
    }
    // An asked number stands whatever the mask.
    EXPECT_EQ(ThreadCountPinnedTo(1, 3), 3);
}

}  // namespace
