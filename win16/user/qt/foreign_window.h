#pragma once

// A window another program owns (the X window it gave us by id), in which a
// Qt window of ours is embedded to show the client area of one of our
// windows. Embedding, rather than painting the foreign window itself, gives
// our own visual, backing store and expose events.

#include <QWindow>
#include <memory>

#include "win16/user/qt/qt_input.h"
#include "win16/user/qt/window_presentation.h"

namespace win16::user::qt {

class ForeignWindow : public WindowPresentation {
public:
    // The window's size in device pixels as X has it now; false when the
    // display is not X11 or there is no such window.
    static bool QuerySize(WId id, QSize& size);
    // nullptr when the display is not X11 or there is no such window. The
    // embedded view is made for window by BindTo.
    static std::unique_ptr<ForeignWindow> Adopt(WId id);
    ~ForeignWindow() override;

    // Makes and shows the embedded view for our window, filling the foreign one.
    void BindTo(HWND window, InputTranslator& input);
    ScreenWindow& View() override { return *view_; }
    bool Foreign() const override { return true; }

    WId Id() const { return id_; }
    QSize Size() const { return size_; }
    // The view follows the foreign window's new size.
    void Resized(QSize size);

private:
    ForeignWindow(WId id, std::unique_ptr<QWindow> host, QSize size);

    WId id_;
    std::unique_ptr<QWindow> host_;
    // Owned by host_ as its child window.
    ScreenWindow* view_ = nullptr;
    QSize size_;
};

}  // namespace win16::user::qt
