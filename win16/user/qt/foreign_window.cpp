/*
 * Embeds a view of ours in another program's window on X11. Adopt asks the X server for the size
 * and wraps the id as a Qt host window; BindTo then makes the view as the host's child, and
 * Resized fits it to a new size. BindTo must come before any call of View, which dereferences the
 * pointer set there.
 */
#include "win16/user/qt/foreign_window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>

#include "win16/user/qt/screen_window.h"

namespace win16::user::qt {
namespace {

// Rounds up so that the view reaches the last device pixel: a width of 101 at ratio 2 gives 51,
// not 50.
QRect LogicalRect(QSize device, qreal ratio) {
    return QRect(0, 0, static_cast<int>(std::ceil(device.width() / ratio)),
                 static_cast<int>(std::ceil(device.height() / ratio)));
}

}  // namespace

// Qt reports 0 x 0 for a window it did not make, so the size comes from X.
bool ForeignWindow::QuerySize(WId id, QSize& size) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // X ids have 32 bits; the cast below would cut a larger one to the id of some other window.
    if (connection == nullptr || id == 0 || id > 0xFFFFFFFFu)
        return false;
    const xcb_get_geometry_cookie_t cookie =
        xcb_get_geometry(connection, static_cast<xcb_drawable_t>(id));
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, cookie, &error);
    // xcb allocates the error and the reply with malloc and leaves both to the caller; free takes
    // a null error as well.
    std::free(error);
    if (reply == nullptr)
        return false;
    size = QSize(reply->width, reply->height);
    std::free(reply);
    return true;
}

std::unique_ptr<ForeignWindow> ForeignWindow::Adopt(WId id) {
    QSize size;
    if (!QuerySize(id, size))
        return nullptr;
    std::unique_ptr<QWindow> host(QWindow::fromWinId(id));
    if (!host)
        return nullptr;
    return std::unique_ptr<ForeignWindow>(new ForeignWindow(id, std::move(host), size));
}

ForeignWindow::ForeignWindow(WId id, std::unique_ptr<QWindow> host, QSize size)
    : id_(id), host_(std::move(host)), size_(size) {}

// Ending the host ends the view, its child; the other program's window stays.
ForeignWindow::~ForeignWindow() = default;

void ForeignWindow::BindTo(HWND window, InputTranslator& input) {
    view_ = new ScreenWindow(window, input);
    view_->setFlags(Qt::FramelessWindowHint);
    view_->setParent(host_.get());
    view_->setGeometry(LogicalRect(size_, view_->devicePixelRatio()));
    view_->show();
}

// Before BindTo only the size is kept, and BindTo lays out the view from it.
void ForeignWindow::Resized(QSize size) {
    size_ = size;
    if (view_ != nullptr)
        view_->setGeometry(LogicalRect(size_, view_->devicePixelRatio()));
}

}  // namespace win16::user::qt
