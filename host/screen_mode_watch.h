#pragma once

#include <memory>

namespace host {

// The saver mode's own window: catches SIGTERM and SIGINT for the life of the
// object and keeps the keyboard and the pointer grabbed for the active window
// of ours, retrying until the grab is had. Made after the display is open.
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

}  // namespace host
