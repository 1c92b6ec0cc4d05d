#include "win16/user/qt/dialog_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "win16/gdi/window_backing.h"
#include "win16/kernel/cp932.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user::qt {

DialogWidget::DialogWidget(HWND window, InputTranslator& input)
    : QWidget(nullptr), window_(window), input_(input) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus moves as the dialog manager says, never by Qt's own rules.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void DialogWidget::Place() {
    const WindowRecord* record = LookupWindow(window_);
    if (record == nullptr)
        return;
    std::string title;
    if (Cp932ToUtf8(record->text, title))
        setWindowTitle(QString::fromStdString(title));
    const bool caption = (record->style & WS_CAPTION) == WS_CAPTION;
    // New flags would hide a shown window.
    if (!isVisible())
        setWindowFlags(caption ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               : Qt::Dialog | Qt::FramelessWindowHint);
    const qreal ratio = devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(record->width / ratio)),
                     static_cast<int>(std::ceil(record->height / ratio)));
    setFixedSize(size);
    // The record says where the client area goes; Qt places the frame.
    move(QPoint(static_cast<int>(record->x / ratio), static_cast<int>(record->y / ratio)) -
         frame_offset_);
}

void DialogWidget::ShowPlaced() {
    Place();
    Present();
    show();
    // Only a shown window has its frame: once it is known, the client area
    // goes where the record says, as it does on every later move.
    const QPoint offset = mapToGlobal(QPoint(0, 0)) - frameGeometry().topLeft();
    if (offset != frame_offset_) {
        frame_offset_ = offset;
        Place();
    }
    FollowScreenPlace();
}

void DialogWidget::CollectLayers(HWND parent, QPoint origin, QRect clip) {
    for (const HWND child : WindowList()) {
        const WindowRecord* record = LookupWindow(child);
        if (record == nullptr || record->parent != parent || (record->style & WS_CHILD) == 0 ||
            (record->style & WS_VISIBLE) == 0)
            continue;
        // Controls show themselves as widgets; their backings are not seen.
        if (WidgetWindows::Current()->WidgetOf(child) != nullptr)
            continue;
        const gdi::Surface* surface = gdi::BackingSurface(record->backing);
        const QPoint place = origin + QPoint(record->x, record->y);
        const QRect shown = clip.intersected(QRect(place, QSize(record->width, record->height)));
        if (surface == nullptr || shown.isEmpty())
            continue;
        layers_.push_back({surface, place, shown});
        CollectLayers(child, place, shown);
    }
}

void DialogWidget::Present() {
    const WindowRecord* record = LookupWindow(window_);
    const gdi::Surface* surface = record ? gdi::BackingSurface(record->backing) : nullptr;
    if (surface == nullptr)
        return;
    layers_.clear();
    const QRect all(0, 0, record->width, record->height);
    layers_.push_back({surface, QPoint(0, 0), all});
    CollectLayers(window_, QPoint(0, 0), all);
    if (presenter_.TakeFrame(layers_))
        update();
}

QImage DialogWidget::ShownFrame() const {
    const WindowRecord* record = LookupWindow(window_);
    return presenter_.Frame(record ? gdi::BackingSurface(record->backing) : nullptr);
}

void DialogWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QImage frame = ShownFrame();
    if (frame.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // At a fractional size the widget is a device pixel wider or higher than
    // the frame; that strip takes the frame's edge, not stale memory.
    const QColor edge = frame.pixelColor(frame.width() - 1, frame.height() - 1);
    const qreal right = frame.width() / ratio;
    const qreal bottom = frame.height() / ratio;
    if (right < width())
        painter.fillRect(QRectF(right, 0, width() - right, height()), edge);
    if (bottom < height())
        painter.fillRect(QRectF(0, bottom, width(), height() - bottom), edge);
    frame.setDevicePixelRatio(ratio);
    painter.drawImage(QPoint(0, 0), frame);
}

void DialogWidget::FollowScreenPlace() {
    WindowRecord* record = LookupWindow(window_);
    if (record == nullptr || !isVisible())
        return;
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    frame_offset_ = origin - frameGeometry().topLeft();
    const qreal ratio = devicePixelRatioF();
    record->x = static_cast<int>(std::lround(origin.x() * ratio));
    record->y = static_cast<int>(std::lround(origin.y() * ratio));
}

void DialogWidget::moveEvent(QMoveEvent*) {
    FollowScreenPlace();
}

bool DialogWidget::event(QEvent* event) {
    // What a control left of a replayed event comes up here; it was input
    // once already.
    const bool replayed =
        WidgetWindows::Current() != nullptr && WidgetWindows::Current()->Replaying();
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!replayed)
                input_.Key(window_, *static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            FollowScreenPlace();
            if (!replayed)
                input_.Mouse(window_, *static_cast<QMouseEvent*>(event), devicePixelRatioF());
            return true;
        case QEvent::Close:
            // The window manager's close button is the system menu's Close.
            event->ignore();
            WidgetWindows::Current()->CloseRequested(window_);
            return true;
        default:
            return QWidget::event(event);
    }
}

}  // namespace win16::user::qt
