/*
 * Checks that the dialog base units are measured from the application font and grow with it. The
 * font is set first and MeasureDialogFont called after it, before the units are read.
 */
#include "win16/user/qt/dialog_units_qt.h"

#include <QApplication>
#include <QFont>

#include "tests/win16/user/qt/qt_fixture.h"
#include "win16/user/dialog.h"

namespace win16::user::qt {
namespace {

using DialogUnitsTest = testing::QtBackendTest;

TEST_F(DialogUnitsTest, TheBaseUnitsFollowTheUiFont) {
    const QFont original = QApplication::font();
    QFont small = original;
    small.setPixelSize(12);
    QApplication::setFont(small);
    MeasureDialogFont();
    const DWORD at_12 = static_cast<DWORD>(GetDialogBaseUnits());
    QFont large = original;
    large.setPixelSize(24);
    QApplication::setFont(large);
    MeasureDialogFont();
    const DWORD at_24 = static_cast<DWORD>(GetDialogBaseUnits());
    // The font and the units are put back before the checks, so the mapping below and later tests
    // use the original font.
    QApplication::setFont(original);
    MeasureDialogFont();

    EXPECT_GE(HIWORD(at_12), 12);
    // The high word is the height and the low word the width. Twice the pixel size should double
    // both, give or take a few pixels of rounding.
    EXPECT_NEAR(HIWORD(at_24), 2 * HIWORD(at_12), 3);
    EXPECT_NEAR(LOWORD(at_24), 2 * LOWORD(at_12), 2);
    // A base unit is four dialog units across and eight down, so this rectangle maps to exactly
    // one of each.
    RECT rect{0, 0, 4, 8};
    MapDialogRect(0, &rect);
    EXPECT_EQ(rect.right, LOWORD(static_cast<DWORD>(GetDialogBaseUnits())))
        << "four dialog units across are one average character";
    EXPECT_EQ(rect.bottom, HIWORD(static_cast<DWORD>(GetDialogBaseUnits())));
}

}  // namespace
}  // namespace win16::user::qt
