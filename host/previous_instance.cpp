#include "host/previous_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

std::string DisplayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || name[0] == '\0')
        name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        name = "none";
    std::string display(name);
    // A Wayland display may be given as a path; the lock stays one file.
    for (char& c : display)
        if (c == '/')
            c = '_';
    return display;
}

// The directory of our own under /tmp: made private, and refused when it is
// someone else's or not a directory (a link planted by another user).
bool PrivateTempDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

const char* RuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] != '\0' ? runtime : nullptr;
}

std::string LockDirectory() {
    if (const char* runtime = RuntimeDirectory())
        return runtime;
    return "/tmp/mirtea-" + std::to_string(getuid());
}

}  // namespace

std::string SaverLockPath() {
    return LockDirectory() + "/mirtea-saver-" + DisplayName() + ".lock";
}

SaverLock::SaverLock() : path_(SaverLockPath()) {
    // The runtime directory is the user's own already; the one under /tmp
    // must be made so.
    if (RuntimeDirectory() == nullptr && !PrivateTempDirectory(LockDirectory()))
        return;
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        taken_by_other_ = errno == EWOULDBLOCK;
        close(fd);
        return;
    }
    fd_ = fd;
}

SaverLock::~SaverLock() {
    if (fd_ >= 0)
        close(fd_);
}

HINSTANCE PreviousSaverInstance() {
    // Kept until the process ends; the system lets go of the lock then,
    // however the saver ends.
    // A lock found taken is tried again on the next call, so a saver that
    // started after the first one ended is no second one; so is the lock of
    // another display.
    static std::unique_ptr<SaverLock> lock;
    if (!lock || !lock->Held() || lock->Path() != SaverLockPath())
        lock = std::make_unique<SaverLock>();
    return lock->TakenByOther() ? HINSTANCE(1) : HINSTANCE(0);
}
