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

// The lock, held for the life of the object.
class SaverLock {
public:
    SaverLock();
    ~SaverLock();
    SaverLock(const SaverLock&) = delete;
    SaverLock& operator=(const SaverLock&) = delete;

    // Another process, or another SaverLock of this one, holds the lock.
    bool TakenByOther() const { return taken_by_other_; }
    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
    bool taken_by_other_ = false;
};

// Takes the saver lock for the rest of the run. Non-zero when another saver
// holds it. When the lock cannot be had at all (no place to keep it), the
// saver runs: a second show is better than none.
HINSTANCE PreviousSaverInstance();
