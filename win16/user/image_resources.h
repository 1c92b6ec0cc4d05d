#pragma once

// Bitmap, cursor and icon resources of a module. The program hands them to
// the layer at start, as it does its dialogs; each kind is then found by
// module and number (icons by name). A resource's data is made by its loader
// on first use and lives for the rest of the process.

#include <cstdint>
#include <span>

#include "win16/kernel/types.h"

// A bitmap resource: a packed device-independent bitmap (header, colour table,
// rows), as LoadBitmap finds it.
struct BitmapResource {
    WORD id;
    std::span<const BYTE> (*load)();
};

// A monochrome cursor. Each mask holds height rows of width / 8 bytes, the
// leftmost pixel in the highest bit. Screen = (screen AND and_mask) XOR
// xor_mask: AND 1 XOR 0 is transparent, AND 0 gives the XOR bit's colour (0
// black, 1 white), AND 1 XOR 1 inverts the screen.
struct CursorImage {
    int width;
    int height;
    int hot_x;
    int hot_y;
    std::span<const BYTE> and_mask;
    std::span<const BYTE> xor_mask;
};

struct CursorResource {
    WORD id;
    const CursorImage& (*load)();
};

// One size of an icon: width x width pixels, rows from the top, each pixel
// 0xAARRGGBB with straight (not premultiplied) alpha.
struct IconImage {
    int width;
    std::span<const std::uint32_t> pixels;
};

// An icon group: the same picture at several sizes, smallest first.
struct IconResource {
    LPCSTR name;
    std::span<const IconImage> (*load)();
};

// Each makes resources the module's resources of its kind, replacing any it
// had. FALSE, with nothing changed, for instance 0, a number 0 or a name
// given twice, or a resource without a loader.
BOOL RegisterBitmapResources(HINSTANCE instance, std::span<const BitmapResource> resources);
BOOL RegisterCursorResources(HINSTANCE instance, std::span<const CursorResource> resources);
BOOL RegisterIconResources(HINSTANCE instance, std::span<const IconResource> resources);

// The packed bitmap id of module instance; empty when it has none.
std::span<const BYTE> FindBitmapResource(HINSTANCE instance, WORD id);
// Cursor id of module instance; nullptr when it has none.
const CursorImage* FindCursorResource(HINSTANCE instance, WORD id);
// The sizes of icon name (compared without regard to ASCII case) of module
// instance; empty when it has none.
std::span<const IconImage> FindIconResource(HINSTANCE instance, LPCSTR name);
