#include "platform/decode_worker.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "win16/user/event_source.h"

namespace platform {
namespace {

ABORTPROC abort_proc = nullptr;

constexpr std::chrono::milliseconds kCheckPeriod(kAbortCheckMilliseconds);
// How long the exit gives work told to stop to finish. A JPEG told to stop
// reads no more of its file and ends within about this; a fractal picture
// cannot be stopped and may run on, harmlessly, as it uses nothing but its
// own memory. The programs wait longer before they take Qt down
// (PxDroppedDecodesEnded).
constexpr std::chrono::milliseconds kExitWait(100);

// One decode, shared by the thread that waits for it and the one that runs
// it; whichever lets go last frees it and the result with it.
struct Job {
    DecodeWork work;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool abandoned = false;
    DecodedPicture result;
};

// How many abandoned decodes still run. Never freed, as such a decode may
// still touch it while the process exits.
struct Abandoned {
    std::mutex mutex;
    std::condition_variable none_left;
    int running = 0;
};

Abandoned& TheAbandoned() {
    static auto* abandoned = new Abandoned;
    return *abandoned;
}

void Run(const std::shared_ptr<Job>& job) {
    DecodedPicture result = job->work(job->cancel);
    job->work = nullptr;
    bool abandoned = false;
    {
        const std::lock_guard lock(job->mutex);
        job->done = true;
        abandoned = job->abandoned;
        // Nobody waits for an abandoned result: it goes with this thread.
        if (!abandoned)
            job->result = std::move(result);
    }
    job->finished.notify_all();
    if (abandoned) {
        Abandoned& all = TheAbandoned();
        {
            const std::lock_guard lock(all.mutex);
            --all.running;
        }
        all.none_left.notify_all();
    }
}

// Lets abandoned decodes finish before the process takes down what they may
// use, within a bound: the exit is not held up for long.
struct ExitWait {
    ExitWait() = default;
    ExitWait(const ExitWait&) = delete;
    ExitWait& operator=(const ExitWait&) = delete;
    ~ExitWait() {
        Abandoned& all = TheAbandoned();
        std::unique_lock lock(all.mutex);
        all.none_left.wait_for(lock, kExitWait, [&all] { return all.running == 0; });
    }
} exit_wait;

}  // namespace

ABORTPROC CurrentAbortProc() {
    return abort_proc;
}

int AbandonedDecodesRunning() {
    Abandoned& all = TheAbandoned();
    const std::lock_guard lock(all.mutex);
    return all.running;
}

std::optional<DecodedPicture> DecodeAnswering(DecodeWork work, ABORTPROC check) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    try {
        std::thread([job] { Run(job); }).detach();
    } catch (const std::system_error&) {
        return job->work(job->cancel);
    }
    std::unique_lock lock(job->mutex);
    for (;;) {
        if (job->finished.wait_for(lock, kCheckPeriod, [&job] { return job->done; }))
            return std::move(job->result);
        lock.unlock();
        // Input and signals reach the queue only while the platform's
        // events are processed; the check then hands them out.
        win16::user::CurrentEventSource().WaitForEvents(0);
        const bool go_on = check == nullptr || check() != 0;
        lock.lock();
        if (go_on)
            continue;
        if (!job->done) {
            job->abandoned = true;
            job->cancel = true;
            Abandoned& all = TheAbandoned();
            const std::lock_guard count(all.mutex);
            ++all.running;
        }
        return std::nullopt;
    }
}

}  // namespace platform

void PxSetAbortProc(ABORTPROC proc) {
    platform::abort_proc = proc;
}

BOOL PxDroppedDecodesEnded(DWORD milliseconds) {
    platform::Abandoned& all = platform::TheAbandoned();
    std::unique_lock lock(all.mutex);
    return all.none_left.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&all] { return all.running == 0; })
               ? TRUE
               : FALSE;
}
