#include "win16/user/qt/foreign_window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>

namespace win16::user::qt {
namespace {

// Qt reports 0 x 0 for a window it did not make, so the size comes from X.
bool QueryX11Size(WId id, QSize& size) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr || id == 0 || id > 0xFFFFFFFFu)
        return false;
    const xcb_get_geometry_cookie_t cookie =
        xcb_get_geometry(connection, static_cast<xcb_drawable_t>(id));
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, cookie, &error);
    std::free(error);
    if (reply == nullptr)
        return false;
    size = QSize(reply->width, reply->height);
    std::free(reply);
    return true;
}

QSize LogicalSize(QSize device, qreal ratio) {
    return QSize(static_cast<int>(std::ceil(device.width() / ratio)),
                 static_cast<int>(std::ceil(device.height() / ratio)));
}

}  // namespace

std::unique_ptr<ForeignWindow> ForeignWindow::Adopt(WId id) {
    QSize size;
    if (!QueryX11Size(id, size))
        return nullptr;
    std::unique_ptr<QWindow> window(QWindow::fromWinId(id));
    if (!window)
        return nullptr;
    window->setSurfaceType(QSurface::RasterSurface);
    return std::unique_ptr<ForeignWindow>(new ForeignWindow(id, std::move(window), size));
}

ForeignWindow::ForeignWindow(WId id, std::unique_ptr<QWindow> window, QSize size)
    : id_(id), window_(std::move(window)), store_(window_.get()), size_(size) {}

bool ForeignWindow::QuerySize(QSize& size) const {
    return QueryX11Size(id_, size);
}

void ForeignWindow::Present(std::span<const FrameLayer> layers) {
    if (presenter_.TakeFrame(layers))
        Repaint();
}

void ForeignWindow::Repaint() {
    const qreal ratio = window_->devicePixelRatio();
    presenter_.Paint(store_, LogicalSize(size_, ratio), ratio);
}

}  // namespace win16::user::qt
