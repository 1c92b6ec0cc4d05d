#include <gtest/gtest.h>

#include "win16/gdi/gdi.h"
#include "win16/gdi/text_drawing.h"
#include "win16/user/dialog.h"

namespace {

using win16::user::SetDialogBaseUnits;

// The lowest row with ink of "漢" drawn at the top of a white bitmap, and
// the height TabbedTextOut reports.
int InkBottom(int& height) {
    win16::gdi::MemoryDc memory(0, CreateCompatibleBitmap(0, 80, 80));
    const RECT all{0, 0, 80, 80};
    FillRect(memory.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory.Dc(), TRANSPARENT);
    const int stops[] = {4};
    // 漢 in code page 932, after a tab.
    height =
        HIWORD(static_cast<DWORD>(TabbedTextOut(memory.Dc(), 0, 0, "\t\x8A\xBF", 3, 1, stops, 0)));
    int bottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (GetPixel(memory.Dc(), x, y) != RGB(255, 255, 255))
                bottom = y;
    return bottom;
}

// Owner-drawn rows are as high as the dialog font: at 192 DPI text drawn
// into them grows with the font instead of staying at 96 DPI's size.
TEST(DialogUnitsTest, TheDialogFontSetsTheHeightRowsTextIsDrawnAt) {
    int height_96 = 0;
    int height_192 = 0;
    SetDialogBaseUnits(8, 16);
    const int at_96 = InkBottom(height_96);
    SetDialogBaseUnits(16, 32);
    const int at_192 = InkBottom(height_192);
    SetDialogBaseUnits(8, 16);
    EXPECT_EQ(height_96, 16);
    EXPECT_EQ(height_192, 32);
    EXPECT_GT(at_96, 8);
    EXPECT_LT(at_96, 16);
    EXPECT_GT(at_192, 16) << "the text grew with the font";
    EXPECT_LT(at_192, 32);
}

}  // namespace
