#pragma once

#include <memory>

namespace host {

// The saver mode's own watch: catches the termination signals for the life of
// the object, keeps the keyboard and the pointer grabbed for the active window
// of ours, retrying until the grab is had, and once the show runs arms
// EndShowAtExit. Made after the display is open.
class ScreenModeWatch {
public:
    explicit ScreenModeWatch(bool saver_mode);
    ~ScreenModeWatch();
    ScreenModeWatch(const ScreenModeWatch&) = delete;
    ScreenModeWatch& operator=(const ScreenModeWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The show's end for a process ended from under the message loop: Qt calls
// exit(1) from inside its wait when the X connection breaks (a client killed
// ours), and _exit(1) on any of its threads when the Wayland one does (the
// compositor died), which then hand the end to the program's thread. Run on
// the program's thread while a watch's show runs, it destroys the saver
// window, which is the show's normal end (the position stored, the sound
// stopped), and when the display's connection is what broke, ends the process
// with 0. Otherwise, and once the window is gone, it does nothing.
void EndShowAtExit();

}  // namespace host
