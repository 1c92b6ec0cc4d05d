#include "win16/user/controls/static_system_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "win16/user/system_icons.h"

namespace win16::user::controls {
namespace {

// Every shape is laid out on a 32-unit square, the size the icons had on a
// 96 DPI screen, and scaled to the size asked for.
constexpr qreal kGrid = 32.0;

void DrawMark(QPainter& painter, const QString& mark, const QRectF& box, const QColor& colour) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(box.height()));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, mark);
}

// A red stop sign: an octagon with a white border and a white bar.
void DrawHand(QPainter& painter) {
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(16 + 15 * std::cos(angle), 16 + 15 * std::sin(angle));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawPolygon(octagon);
    QPolygonF inner;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = (22.5 + 45.0 * i) * M_PI / 180.0;
        inner << QPointF(16 + 13 * std::cos(angle), 16 + 13 * std::sin(angle));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0x00, 0x00));
    painter.drawPolygon(inner);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 13.5, 18, 5));
}

// A speech balloon with a tail at its lower left, as the question and the
// information icons are drawn.
void DrawBalloon(QPainter& painter) {
    QPainterPath balloon;
    balloon.addEllipse(QRectF(3, 1, 27, 23));
    QPolygonF tail;
    tail << QPointF(8, 18) << QPointF(4, 30) << QPointF(15, 22);
    QPainterPath tail_path;
    tail_path.addPolygon(tail);
    tail_path.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(balloon.united(tail_path));
}

// A yellow warning triangle with a black exclamation mark.
void DrawExclamation(QPainter& painter) {
    QPolygonF triangle;
    triangle << QPointF(16, 2) << QPointF(31, 29) << QPointF(1, 29);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(QColor(0xFF, 0xD8, 0x00));
    painter.drawPolygon(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(14.5, 10, 3, 11));
    painter.drawEllipse(QRectF(14.3, 23, 3.4, 3.4));
}

}  // namespace

QPixmap SystemIconPicture(WORD id, int side, qreal ratio) {
    if (id != IDI_HAND_ID && id != IDI_QUESTION_ID && id != IDI_EXCLAMATION_ID &&
        id != IDI_ASTERISK_ID)
        return {};
    const int pixels = std::max(1, static_cast<int>(std::lround(side * ratio)));
    QPixmap picture(pixels, pixels);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(pixels / kGrid, pixels / kGrid);
    switch (id) {
        case IDI_HAND_ID:
            DrawHand(painter);
            break;
        case IDI_QUESTION_ID:
            DrawBalloon(painter);
            DrawMark(painter, QStringLiteral("?"), QRectF(3, 2, 27, 21), QColor(0x00, 0x00, 0xC0));
            break;
        case IDI_EXCLAMATION_ID:
            DrawExclamation(painter);
            break;
        default:
            DrawBalloon(painter);
            DrawMark(painter, QStringLiteral("i"), QRectF(3, 2, 27, 21), QColor(0x00, 0x00, 0xC0));
            break;
    }
    painter.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

}  // namespace win16::user::controls
