#include "host/ordered_pool.h"

#include <algorithm>

#include "fif/parallel.h"

namespace host {
namespace {

bool RunWork(const OrderedPool::Work& work) {
    try {
        return work();
    } catch (...) {
        // Out of memory for one frame fails that frame, not the program.
        return false;
    }
}

}  // namespace

// The cores the process may use (a pinned export gains nothing from more
// threads); past 16 the show's own thread sets the pace, and each thread more
// only holds two more frames in flight.
int DefaultThreads() {
    return std::clamp(fif::UsableCores(), 1, 16);
}

OrderedPool::OrderedPool(int threads, int most_pending)
    : threads_(std::max(1, threads)), most_pending_(std::size_t(std::max(1, most_pending))) {
    if (threads_ == 1)
        return;
    workers_.reserve(std::size_t(threads_));
    for (int i = 0; i < threads_; ++i)
        workers_.emplace_back([this] { Serve(); });
}

OrderedPool::~OrderedPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    work_given_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void OrderedPool::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_given_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_)
            return;
        Task* task = waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        const bool worked = RunWork(task->work);
        lock.lock();
        task->worked = worked;
        task->done = true;
        work_done_.notify_all();
    }
}

void OrderedPool::FinishOldest(std::size_t keep) {
    for (;;) {
        std::unique_ptr<Task> task;
        {
            std::unique_lock lock(mutex_);
            if (pending_.empty())
                return;
            if (pending_.size() > keep)
                work_done_.wait(lock, [this] { return pending_.front()->done; });
            else if (!pending_.front()->done)
                return;
            task = std::move(pending_.front());
            pending_.pop_front();
        }
        task->finish(task->worked);
    }
}

void OrderedPool::Submit(Work work, Finish finish) {
    if (workers_.empty()) {
        finish(RunWork(work));
        return;
    }
    FinishOldest(most_pending_ - 1);
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::make_unique<Task>(Task{std::move(work), std::move(finish)}));
        waiting_.push_back(pending_.back().get());
    }
    work_given_.notify_one();
    FinishOldest(most_pending_);
}

void OrderedPool::Drain() {
    FinishOldest(0);
}

}  // namespace host
