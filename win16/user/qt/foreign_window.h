#pragma once

// A window another program owns (the X window it gave us by id), shown as
// the client area of one of our windows through a backing store of our own.

#include <QBackingStore>
#include <QWindow>
#include <memory>

#include "win16/user/qt/frame_presenter.h"
#include "win16/user/qt/window_presentation.h"

namespace win16::user::qt {

class ForeignWindow : public WindowPresentation {
public:
    // nullptr when the display is not X11 or there is no such window.
    static std::unique_ptr<ForeignWindow> Adopt(WId id);

    QWindow& Window() override { return *window_; }
    // Foreign windows get no update requests from Qt: a changed frame is
    // painted and flushed at once.
    void Present(std::span<const FrameLayer> layers) override;
    bool Foreign() const override { return true; }

    // The window's size in device pixels as X has it now; false when the
    // window is gone.
    bool QuerySize(QSize& size) const;
    QSize Size() const { return size_; }
    // Paints the held frame again at the new size.
    void Resized(QSize size) {
        size_ = size;
        Repaint();
    }

private:
    void Repaint();
    ForeignWindow(WId id, std::unique_ptr<QWindow> window, QSize size);

    WId id_;
    std::unique_ptr<QWindow> window_;
    QBackingStore store_;
    FramePresenter presenter_;
    QSize size_;
};

}  // namespace win16::user::qt
