#pragma once

// Work spread over threads whose results are taken in the order it was
// given: the export compresses frames on the cores while the show runs on
// its own thread, and the frames still come out one after another.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class OrderedPool {
public:
    // work runs on a worker; false (or a throw) tells its finish it failed.
    using Work = std::function<bool()>;
    // Runs on the thread that hands the work over.
    using Finish = std::function<void(bool worked)>;

    // One thread runs every work at once on the caller's thread. At most
    // most_pending works are given and not yet finished, which bounds the
    // memory the frames in flight hold.
    OrderedPool(int threads, int most_pending);
    // Finishes nothing: what is still pending is dropped.
    ~OrderedPool();
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // Hands the work over, first waiting while most_pending are unfinished,
    // and runs the finishes of the works done by then, oldest first.
    void Submit(Work work, Finish finish);
    // Waits for every work given and runs the finishes left.
    void Drain();

    int Threads() const { return threads_; }

private:
    struct Task {
        Work work;
        Finish finish;
        bool done = false;
        bool worked = false;
    };

    void Serve();
    // Finishes the oldest tasks while they are done; waiting for the oldest
    // while more than keep are pending.
    void FinishOldest(std::size_t keep);

    const int threads_;
    const std::size_t most_pending_;
    std::mutex mutex_;
    std::condition_variable work_given_;
    std::condition_variable work_done_;
    // Every task not finished yet, oldest first; the workers take from
    // waiting_, which points into it.
    std::deque<std::unique_ptr<Task>> pending_;
    std::deque<Task*> waiting_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The threads an export uses when none are asked for: one per core, up to
// 16.
int DefaultThreads();

}  // namespace host
