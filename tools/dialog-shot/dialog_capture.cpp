#include "tools/dialog-shot/dialog_capture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include "settings/program.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/user.h"

namespace {

// Lets the queue and Qt run for about ms, as the program's loop would.
void Pump(HWND dialog, int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        MSG message;
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
    } while (timer.elapsed() < ms);
}

// client in device pixels, drawn 1:1 below the bar.
QImage WithCaption(QImage client, const QString& caption, qreal ratio) {
    client.setDevicePixelRatio(1.0);
    const int bar = static_cast<int>(20 * ratio);
    const int border = static_cast<int>(2 * ratio);
    QImage framed(client.width() + 2 * border, client.height() + bar + 2 * border,
                  QImage::Format_RGB32);
    framed.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&framed);
    painter.fillRect(border, border, client.width(), bar, QColor(0x00, 0x00, 0x80));
    QFont font = QApplication::font();
    font.setPixelSize(static_cast<int>(12 * ratio));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(border, border, client.width(), bar), Qt::AlignCenter, caption);
    painter.drawImage(border, border + bar, client);
    return framed;
}

}  // namespace

QImage CaptureDialog(WORD id, FARPROC procedure, LPARAM init) {
    const HWND dialog = CreateDialogParam(ProgramInstance, MAKEINTRESOURCE(id), 0, procedure, init);
    if (dialog == 0)
        return {};
    if (!IsWindowVisible(dialog))
        ShowWindow(dialog, SW_SHOW);
    Pump(dialog, 300);
    QWidget* widget = win16::user::qt::WidgetWindows::Current()->DialogOf(dialog);
    QImage shot;
    if (widget != nullptr) {
        const QPixmap pixmap = widget->grab();
        shot = WithCaption(pixmap.toImage().convertToFormat(QImage::Format_RGB32),
                           widget->windowTitle(), pixmap.devicePixelRatio());
    }
    DestroyWindow(dialog);
    Pump(0, 50);
    return shot;
}
