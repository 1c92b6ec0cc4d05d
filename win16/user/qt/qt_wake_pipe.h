#pragma once

// A self-pipe that ends a wait for platform events from anywhere, a signal
// handler included: the write end takes one byte, and a socket notifier on the
// read end wakes Qt's event loop.

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <memory>

namespace win16::user::qt {

class WakePipe : public QObject {
public:
    WakePipe();
    ~WakePipe() override;
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    // False when the pipe could not be made; Wake then does nothing.
    bool Valid() const { return read_fd_ >= 0; }
    // Async-signal-safe: one write(2) on a non-blocking descriptor, its
    // failure on a full pipe harmless as a wake is pending then anyway.
    void Wake() const;
    // Whether a wake came since the last call; clears it.
    bool TakeWoken() { return woken_.exchange(false); }

private:
    void Drain();

    int read_fd_ = -1;
    int write_fd_ = -1;
    std::atomic<bool> woken_{false};
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace win16::user::qt
