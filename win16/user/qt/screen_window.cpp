#include "win16/user/qt/screen_window.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>

#include "win16/gdi/window_backing.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/window_record.h"

namespace win16::user::qt {

ScreenWindow::ScreenWindow(HWND window, InputTranslator& input)
    : window_(window), input_(input), store_(this) {
    setSurfaceType(QSurface::RasterSurface);
}

void ScreenWindow::Present(std::span<const FrameLayer> layers) {
    if (presenter_.TakeFrame(layers))
        requestUpdate();
}

QImage ScreenWindow::ShownFrame() const {
    return presenter_.Frame(Backing());
}

const gdi::Surface* ScreenWindow::Backing() const {
    const WindowRecord* record = LookupWindow(window_);
    return record != nullptr ? gdi::BackingSurface(record->backing) : nullptr;
}

void ScreenWindow::SetInputMethodEnabled(bool enabled) {
    if (input_method_enabled_ == enabled)
        return;
    input_method_enabled_ = enabled;
    // Only a window with the focus has an input method to drop or take up;
    // a window that gets the focus later asks inputMethodQuery anyway.
    // Resetting without one crashes Qt 6.4's Wayland client on a compositor
    // without a seat.
    if (QGuiApplication::focusObject() != this)
        return;
    if (!enabled)
        QGuiApplication::inputMethod()->reset();
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool ScreenWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::UpdateRequest:
            Paint();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            input_.Key(window_, *static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            input_.Mouse(window_, *static_cast<QMouseEvent*>(event), devicePixelRatio());
            return true;
        case QEvent::Wheel:
            input_.Wheel(window_, *static_cast<QWheelEvent*>(event), devicePixelRatio());
            return true;
        case QEvent::Close:
            // Accepted, Qt would destroy the native window under a program
            // that still runs; the window's procedure decides instead.
            event->ignore();
            input_.CloseRequest(window_);
            return true;

        case QEvent::InputMethodQuery: {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (query->queries() & Qt::ImEnabled)
                query->setValue(Qt::ImEnabled, input_method_enabled_);
            query->accept();
            return true;
        }
        case QEvent::InputMethod: {
            auto* composed = static_cast<QInputMethodEvent*>(event);
            if (input_method_enabled_)
                input_.Commit(window_, composed->commitString());
            composed->accept();
            return true;
        }
        default:
            return QWindow::event(event);
    }
}

void ScreenWindow::NativeWindowLost() {
    if (native_lost_)
        return;
    native_lost_ = true;
    // Nothing shows the window any more: it ends as a close would end it,
    // through its own procedure, rather than living on unseen.
    PostMessage(window_, WM_CLOSE, 0, 0);
}

void ScreenWindow::exposeEvent(QExposeEvent*) {
    if (isExposed())
        Paint();
}

void ScreenWindow::Paint() {
    ++paint_count_;
    presenter_.Paint(store_, size(), devicePixelRatio(), Backing());
}

}  // namespace win16::user::qt
