#include "win16/user/qt/qt_cursor.h"

#include <QBitmap>
#include <QImage>
#include <array>

#include "tests/win16/user/qt/qt_fixture.h"

namespace win16::user::qt {
namespace {

using QtCursorTest = testing::QtBackendTest;

TEST_F(QtCursorTest, TheMasksBecomeTransparentBlackAndWhitePixels) {
    // Row 0 of a 32 x 2 cursor: pixel 0 transparent, 1 black, 2 white, 3
    // inverting (shown black).
    std::array<BYTE, 8> and_mask{};
    std::array<BYTE, 8> xor_mask{};
    and_mask[0] = 0b1001'0000;
    xor_mask[0] = 0b0011'0000;
    const CursorImage image{32, 2, 3, 1, and_mask, xor_mask};
    const QCursor cursor = QtCursorOf(image);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 1));
    // Qt's bitmap cursors: color1 (black) in the mask shows the pixel, and
    // color1 in the bitmap makes it black.
    const QImage mask = cursor.mask().toImage();
    const QImage bitmap = cursor.bitmap().toImage();
    const QColor black(Qt::black);
    const bool shown[] = {false, true, true, true};
    const bool dark[] = {false, true, false, true};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(mask.pixelColor(x, 0) == black, shown[x]) << x;
        if (shown[x]) {
            EXPECT_EQ(bitmap.pixelColor(x, 0) == black, dark[x]) << x;
        }
    }
}

}  // namespace
}  // namespace win16::user::qt
