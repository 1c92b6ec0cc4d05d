#include "win16/user/qt/dialog_units_qt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <cmath>

#include "win16/user/dialog.h"

namespace win16::user::qt {

void MeasureDialogFont() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    const QFontMetricsF metrics(QApplication::font());
    // Windows averages the letters of the alphabet, both cases.
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const qreal average = metrics.horizontalAdvance(kAlphabet) / kAlphabet.size();
    // Whole logical pixels first: a list's rows are laid out in them, and a
    // row height in device pixels they cannot hold would put the pointer's
    // row arithmetic off by a pixel a row.
    SetDialogBaseUnits(static_cast<int>(std::lround(std::round(average) * ratio)),
                       static_cast<int>(std::lround(std::round(metrics.height()) * ratio)));
}

}  // namespace win16::user::qt
