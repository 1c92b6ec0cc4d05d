/*
 * Checks logical palettes from creation to deletion: reading entries back, refusing bad sizes, and
 * selection into a context. Selection ties the palette's life to the context, since a selected
 * palette cannot be deleted until it is replaced or the context goes.
 */
#include <gtest/gtest.h>

#include "tests/win16/gdi/gdi_fixture.h"
#include "win16/kernel/handle_table.h"

namespace {

// LOGPALETTE ends in an array of one entry, so more carries that array on and must follow head
// directly. CreatePalette reads all three entries through a pointer to head.
struct Logical {
    LOGPALETTE head;
    PALETTEENTRY more[2];
};

const Logical kThree{{0x300, 3, {{1, 2, 3, 0}}}, {{4, 5, 6, 1}, {7, 8, 9, 4}}};

bool SameEntry(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue &&
           a.peFlags == b.peFlags;
}

TEST(Palette, EntriesComeBackAsGivenWithinRange) {
    const HPALETTE palette = CreatePalette(&kThree.head);
    ASSERT_NE(palette, 0);
    // With no buffer the call returns the number of entries.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3);
    PALETTEENTRY out[4]{};
    // Four are asked for from index 1 but only two remain, so two are copied.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 4, out), 2);
    EXPECT_TRUE(SameEntry(out[0], kThree.more[0]));
    EXPECT_TRUE(SameEntry(out[1], kThree.more[1]));
    EXPECT_EQ(GetPaletteEntries(palette, 0, 1, out), 1);
    EXPECT_TRUE(SameEntry(out[0], kThree.head.palPalEntry[0]));
    EXPECT_EQ(GetPaletteEntries(palette, 3, 1, out), 0);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 0);
}

TEST(Palette, CreationRefusesEmptyAndOversizedPalettes) {
    // Compared again at the end, so a refused creation that left a handle behind would show.
    const std::size_t live = win16::LiveHandleCount(win16::HandleKind::Palette);
    LOGPALETTE empty{0x300, 0, {}};
    EXPECT_EQ(CreatePalette(&empty), 0);
    LOGPALETTE oversized{0x300, WORD(kMaxPaletteEntries + 1), {}};
    EXPECT_EQ(CreatePalette(&oversized), 0);
    EXPECT_EQ(CreatePalette(nullptr), 0);
    EXPECT_EQ(win16::LiveHandleCount(win16::HandleKind::Palette), live);
}

TEST(Palette, SelectionReturnsTheReplacedPaletteAndGuardsDeletion) {
    const HDC dc = CreateCompatibleDC(0);
    const HPALETTE stock = HPALETTE(GetStockObject(DEFAULT_PALETTE));
    ASSERT_NE(stock, 0);
    EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20);
    const HPALETTE palette = CreatePalette(&kThree.head);
    // A new context holds the stock palette.
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), stock);
    EXPECT_FALSE(DeleteObject(palette));
    EXPECT_EQ(RealizePalette(dc), 0);
    // Putting the stock palette back is what lets the deletion below succeed.
    EXPECT_EQ(SelectPalette(dc, stock, TRUE), palette);
    // A null palette is refused and leaves the stock palette selected.
    EXPECT_EQ(SelectPalette(dc, 0, FALSE), 0);
    EXPECT_EQ(SelectPalette(0, palette, FALSE), 0);
    EXPECT_FALSE(DeleteObject(stock));
    EXPECT_TRUE(DeleteObject(palette));
    // A palette still selected when its context goes is free afterwards.
    const HPALETTE second = CreatePalette(&kThree.head);
    SelectPalette(dc, second, FALSE);
    EXPECT_TRUE(DeleteDC(dc));
    // On a deleted context this is an error, unlike the 0 returned for a live memory context
    // above.
    EXPECT_EQ(RealizePalette(dc), GDI_ERROR);
    EXPECT_TRUE(DeleteObject(second));
}

}  // namespace
