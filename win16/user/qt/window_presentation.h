#pragma once

// What the Qt backend keeps in a window record's presentation slot: the Qt
// window that shows it, a top-level one of ours or one embedded in a window
// another program owns.

#include <QWindow>
#include <span>

#include "win16/user/qt/frame_presenter.h"

namespace win16::user::qt {

class ScreenWindow;

class WindowPresentation {
public:
    virtual ~WindowPresentation() = default;

    // The Qt window our frames are painted in.
    virtual ScreenWindow& View() = 0;
    // True when the window is another program's.
    virtual bool Foreign() const { return false; }
};

}  // namespace win16::user::qt
