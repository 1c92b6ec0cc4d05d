#pragma once

// What the Qt backend keeps in a window record's presentation slot: the Qt
// window that shows it, ours or another program's.

#include <QWindow>
#include <span>

#include "win16/user/qt/frame_presenter.h"

namespace win16::user::qt {

class WindowPresentation {
public:
    virtual ~WindowPresentation() = default;

    virtual QWindow& Window() = 0;
    // Shows the frame if it differs from the one shown.
    virtual void Present(std::span<const FrameLayer> layers) = 0;
    // True for a window another program owns.
    virtual bool Foreign() const { return false; }
};

}  // namespace win16::user::qt
