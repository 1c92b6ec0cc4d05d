/*
 * Judges each press against the one remembered from the call before, then remembers it in that
 * one's place whatever the verdict.
 */
#include "win16/user/qt/double_click.h"

#include <cstdlib>

namespace win16::user::qt {

bool DoubleClicks::Press(HWND window, Qt::MouseButton button, unsigned long time, QPoint screen) {
    const QPoint moved = screen - screen_;
    // The test time >= time_ keeps the unsigned subtraction from wrapping. With kWidth 4, a move
    // of 1 pixel passes and one of 2 does not.
    const bool second = pending_ && window == window_ && button == button_ && time >= time_ &&
                        time - time_ < static_cast<unsigned long>(interval_ms_) &&
                        std::abs(moved.x()) < kWidth / 2 && std::abs(moved.y()) < kHeight / 2;
    pending_ = !second;
    window_ = window;
    button_ = button;
    time_ = time;
    screen_ = screen;
    return second;
}

}  // namespace win16::user::qt
