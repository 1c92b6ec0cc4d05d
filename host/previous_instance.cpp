#include "host/previous_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::string& FallbackRoot() {
    static std::string root = "/tmp";
    return root;
}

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

std::string LockName() {
    return "mirtea-saver-" + DisplayName() + ".lock";
}

const char* RuntimeDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] != '\0' ? runtime : nullptr;
}

std::string FallbackDirectory() {
    return FallbackRoot() + "/mirtea-" + std::to_string(getuid());
}

// Why the directory cannot keep the lock, or nullptr when it can.
const char* UnsafeDirectory(const struct stat& info) {
    if (!S_ISDIR(info.st_mode))
        return "is no directory";
    if (info.st_uid != geteuid())
        return "belongs to another user";
    // Looked at by its mode, not by access(): root may write anywhere.
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        return "is not writable";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "is writable by others";
    return nullptr;
}

// Opens the directory itself, never what a link in its place points to.
int OpenDirectory(const std::string& directory, std::string& why) {
    struct stat info {};
    if (lstat(directory.c_str(), &info) != 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (S_ISLNK(info.st_mode)) {
        why = "is a symbolic link";
        return -1;
    }
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    // Checked on what was opened: the name may have changed since lstat.
    const char* unsafe = fstat(fd, &info) == 0 ? UnsafeDirectory(info) : std::strerror(errno);
    if (unsafe != nullptr) {
        why = unsafe;
        close(fd);
        return -1;
    }
    return fd;
}

// The lock file in the opened directory: a plain file of ours. O_NONBLOCK
// keeps a FIFO in its place from stopping the open.
int OpenLockFile(int directory_fd, const std::string& name, std::string& why) {
    const int fd = openat(directory_fd, name.c_str(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = errno == ELOOP    ? "holds a symbolic link as the lock"
              : errno == EISDIR ? "holds a directory as the lock"
                                : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        why = "holds a lock that is no plain file of ours";
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string SaverLockPath() {
    const char* runtime = RuntimeDirectory();
    return (runtime != nullptr ? std::string(runtime) : FallbackDirectory()) + "/" + LockName();
}

void SetLockFallbackRoot(const std::string& root) {
    FallbackRoot() = root;
}

// True when the question is settled there: the lock is held, or taken by
// another saver.
bool SaverLock::TryDirectory(const std::string& directory, bool make, std::string& why) {
    if (make && mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    const int directory_fd = OpenDirectory(directory, why);
    if (directory_fd < 0)
        return false;
    const std::string name = LockName();
    const int fd = OpenLockFile(directory_fd, name, why);
    close(directory_fd);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error != EWOULDBLOCK) {
            why = std::strerror(error);
            return false;
        }
        taken_by_other_ = true;
    } else {
        fd_ = fd;
    }
    path_ = directory + "/" + name;
    return true;
}

SaverLock::SaverLock() : wanted_(SaverLockPath()) {
    std::string why;
    const std::string fallback = FallbackDirectory();
    if (const char* runtime = RuntimeDirectory()) {
        if (TryDirectory(runtime, false, why))
            return;
        std::fprintf(stderr, "mirtea: the runtime directory %s %s; the saver's lock goes to %s\n",
                     runtime, why.c_str(), fallback.c_str());
    }
    if (TryDirectory(fallback, true, why))
        return;
    std::fprintf(stderr,
                 "mirtea: the saver's lock cannot be kept: %s %s; another saver may run at the "
                 "same time\n",
                 fallback.c_str(), why.c_str());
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
    if (!lock || !lock->Held() || lock->Wanted() != SaverLockPath())
        lock = std::make_unique<SaverLock>();
    return lock->TakenByOther() ? HINSTANCE(1) : HINSTANCE(0);
}
