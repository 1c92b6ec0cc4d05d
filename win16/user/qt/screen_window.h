#pragma once

// The Qt window that shows one of our top-level windows: its client area is
// the window's backing surface, and its input goes to the translator.

#include <QBackingStore>
#include <QWindow>

#include <span>

#include "win16/user/qt/frame_presenter.h"
#include "win16/user/qt/qt_input.h"
#include "win16/user/qt/window_presentation.h"

namespace win16::user::qt {

class ScreenWindow : public QWindow, public WindowPresentation {
public:
    ScreenWindow(HWND window, InputTranslator& input);

    HWND Handle() const { return window_; }
    ScreenWindow& View() override { return *this; }
    // Shows the frame if it differs from the one shown: a repaint is
    // requested, and the frame painted at the next update in one go.
    void Present(std::span<const FrameLayer> layers);
    // Whether input methods may compose text in this window.
    void SetInputMethodEnabled(bool enabled);
    // How many times the window was painted, for tests and measures.
    int PaintCount() const { return paint_count_; }
    // The frame as the next paint would show it; see FramePresenter::Frame.
    QImage ShownFrame() const;
    // The native window is gone though ours lives (another client destroyed
    // it): the window is posted WM_CLOSE, once.
    void NativeWindowLost();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    void Paint();
    // The window's backing as it is now, which frames without children are
    // painted straight from; nullptr once the window has ended.
    const gdi::Surface* Backing() const;

    HWND window_;
    InputTranslator& input_;
    QBackingStore store_;
    FramePresenter presenter_;
    bool input_method_enabled_ = true;
    bool native_lost_ = false;
    int paint_count_ = 0;
};

}  // namespace win16::user::qt
