#pragma once

// Logical palettes. Surfaces are true colour, so a palette changes no pixel:
// it is kept, selected and realised as Windows does, for the programs that
// hand palettes along with their pictures.

#include "win16/gdi/gdi_types.h"

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// As Windows declares it: palNumEntries entries follow the header.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr WORD kMaxPaletteEntries = 1024;

// A palette of the entries of palette; 0 for no palette, a count of 0 or
// more than kMaxPaletteEntries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Selects palette into dc and returns the one it replaces; 0 when either is
// not live. force_background is accepted and, with nothing to map, ignored.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
// The number of system palette entries the realisation changed: always 0 on a
// true-colour device. GDI_ERROR for no live context.
UINT RealizePalette(HDC dc);
// Copies entries [start, start + count) that exist and returns how many; with
// entries nullptr returns the palette's size. 0 for no live palette.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

inline constexpr UINT GDI_ERROR = 0xFFFF;
