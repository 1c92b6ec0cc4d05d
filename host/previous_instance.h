#pragma once

// One saver per user and display. The running saver holds an exclusive lock
// on a file named after the display; a second one finds it taken and treats
// the first as its previous instance.

#include <string>

#include "win16/kernel/types.h"

// $XDG_RUNTIME_DIR/mirtea-saver-DISPLAY.lock, or the same name in
// /tmp/mirtea-UID/ when XDG_RUNTIME_DIR is not set. DISPLAY is
// $WAYLAND_DISPLAY, else $DISPLAY, else "none", with "/" made "_".
std::string SaverLockPath();

// The directory under which the private place mirtea-UID is made when the
// runtime directory is not set or not safe; "/tmp" unless a test sets one.
void SetLockFallbackRoot(const std::string& root);

// The lock, held for the life of the object. It is kept only in a directory
// that is really one (not a link), owned by this user, writable by this user
// alone, and only in a plain file of this user: anywhere else another user
// could take or remove it. A runtime directory that fails this gives way to
// the private place under /tmp; both refusals are told on stderr.
class SaverLock {
public:
    SaverLock();
    ~SaverLock();
    SaverLock(const SaverLock&) = delete;
    SaverLock& operator=(const SaverLock&) = delete;

    // Another process, or another SaverLock of this one, holds the lock.
    bool TakenByOther() const { return taken_by_other_; }
    bool Held() const { return fd_ >= 0; }
    // Where the lock was held or found taken; empty when it could be had
    // nowhere.
    const std::string& Path() const { return path_; }
    // SaverLockPath() when the lock was made.
    const std::string& Wanted() const { return wanted_; }

private:
    bool TryDirectory(const std::string& directory, bool make, std::string& why);

    std::string wanted_;
    std::string path_;
    int fd_ = -1;
    bool taken_by_other_ = false;
};

// Takes the saver lock for the rest of the run. Non-zero when another saver
// holds it. When the lock cannot be had at all (no safe place to keep it),
// the saver runs, and says so: a second show is better than none.
HINSTANCE PreviousSaverInstance();
