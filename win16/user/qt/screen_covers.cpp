#include "win16/user/qt/screen_covers.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QRect>
#include <QScreen>
#include <memory>
#include <vector>

namespace win16::user {
namespace {

class ScreenCover : public QRasterWindow {
public:
    ScreenCover(QScreen* screen, QColor colour) : colour_(colour) {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowDoesNotAcceptFocus);
        setCursor(Qt::BlankCursor);
        setScreen(screen);
        setGeometry(screen->geometry());
        // showFullScreen would also ask for the focus, which stays the saver's.
        setWindowState(Qt::WindowFullScreen);
        setVisible(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), colour_);
    }

private:
    QColor colour_;
};

// Never destroyed at exit: a process ended from under Qt must not run
// window destructors against a display that may be gone.
std::vector<std::unique_ptr<ScreenCover>>& Covers() {
    static auto* covers = new std::vector<std::unique_ptr<ScreenCover>>;
    return *covers;
}

}  // namespace

void CoverOtherScreens(std::uint32_t rgb) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || !Covers().empty())
        return;
    const QColor colour = QColor::fromRgb(rgb);
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            Covers().push_back(std::make_unique<ScreenCover>(screen, colour));
    }
}

void UncoverOtherScreens() {
    Covers().clear();
}

int CoveredScreens() {
    return int(Covers().size());
}

}  // namespace win16::user
