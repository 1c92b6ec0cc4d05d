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

QImage Shoot(HWND dialog) {
    QWidget* widget = win16::user::qt::WidgetWindows::Current()->DialogOf(dialog);
    if (widget == nullptr)
        return {};
    const QPixmap pixmap = widget->grab();
    return WithCaption(pixmap.toImage().convertToFormat(QImage::Format_RGB32),
                       widget->windowTitle(), pixmap.devicePixelRatio());
}

// The modal dialog being waited for: its picture, and how many looks at the
// active window are left before giving up.
struct ModalShot {
    QImage picture;
    int looks_left = 0;
    int settled = 0;
};
ModalShot* Waiting = nullptr;

// Looks at the active window every tick; the dialog is taken on the second
// look that finds it, so its lists are filled and painted.
void LookForDialog(HWND, UINT, UINT id, DWORD) {
    if (Waiting == nullptr) {
        KillTimer(0, id);
        return;
    }
    const HWND active = GetActiveWindow();
    const bool found =
        active != 0 && win16::user::qt::WidgetWindows::Current()->DialogOf(active) != nullptr;
    if (found && ++Waiting->settled >= 2)
        Waiting->picture = Shoot(active);
    if (!Waiting->picture.isNull() || --Waiting->looks_left <= 0) {
        KillTimer(0, id);
        if (active != 0)
            PostMessage(active, WM_COMMAND, IDCANCEL, 0);
    }
}

}  // namespace

QImage CaptureDialog(WORD id, FARPROC procedure, LPARAM init) {
    const HWND dialog = CreateDialogParam(ProgramInstance, MAKEINTRESOURCE(id), 0, procedure, init);
    if (dialog == 0)
        return {};
    if (!IsWindowVisible(dialog))
        ShowWindow(dialog, SW_SHOW);
    Pump(dialog, 300);
    const QImage shot = Shoot(dialog);
    DestroyWindow(dialog);
    Pump(0, 50);
    return shot;
}

QImage CaptureModal(const std::function<void()>& open) {
    ModalShot shot;
    shot.looks_left = 40;
    Waiting = &shot;
    if (SetTimer(0, 0, 150, LookForDialog) == 0) {
        Waiting = nullptr;
        return {};
    }
    open();
    Waiting = nullptr;
    Pump(0, 50);
    return shot.picture;
}
