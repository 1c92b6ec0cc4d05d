/*
 * Opens a non-blocking pipe whose read end a socket notifier watches, so a byte written by Wake
 * makes Qt's event loop run Drain, which empties the pipe and sets the woken flag.
 */
#include "win16/user/qt/qt_wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace win16::user::qt {

WakePipe::WakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    notifier_ = std::make_unique<QSocketNotifier>(read_fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
}

WakePipe::~WakePipe() {
    // The notifier goes first, so it never watches a closed descriptor.
    notifier_.reset();
    if (read_fd_ >= 0)
        close(read_fd_);
    if (write_fd_ >= 0)
        close(write_fd_);
}

void WakePipe::Wake() const {
    if (write_fd_ < 0)
        return;
    // A signal handler must leave errno as the interrupted code had it.
    const int saved_errno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(write_fd_, &byte, 1);
    errno = saved_errno;
}

void WakePipe::Drain() {
    char bytes[64];
    while (read(read_fd_, bytes, sizeof bytes) > 0) {
    }
    woken_ = true;
}

}  // namespace win16::user::qt
