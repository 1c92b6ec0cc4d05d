#pragma once

// Which presses make double-clicks. A control's presses are taken from its
// widget and replayed later as events of our own making, and under a real
// window system Qt then tells no double-click; so the layer judges each real
// press itself, as Windows does: the second press of a button on the same
// window, within the double-click time of the first and inside the
// double-click rectangle centred on it (less than half its size away). The
// press after a double-click starts a new pair.

#include <QPoint>
#include <Qt>

#include "win16/kernel/types.h"

namespace win16::user::qt {

class DoubleClicks {
public:
    // The double-click rectangle's size in device pixels, as Windows' default.
    static constexpr int kWidth = 4;
    static constexpr int kHeight = 4;

    // interval_ms is the double-click time.
    explicit DoubleClicks(int interval_ms) : interval_ms_(interval_ms) {}

    // True when this press, at time ms (the event's timestamp) and at a
    // point on the screen in device pixels, is the second of a double-click.
    bool Press(HWND window, Qt::MouseButton button, unsigned long time, QPoint screen);
    // A press that was a double-click by another's judgement: the next press
    // starts a new pair.
    void Doubled() { pending_ = false; }

private:
    int interval_ms_;
    bool pending_ = false;
    HWND window_ = 0;
    Qt::MouseButton button_ = Qt::NoButton;
    unsigned long time_ = 0;
    QPoint screen_;
};

}  // namespace win16::user::qt
