/*
 * Turns a cursor drawn as text into the two bit masks Windows draws a cursor from, and lists it as
 * a resource. The masks are computed at compile time by one routine run with two different tests.
 * The resource table holds the function DragCursor, which makes the image when first called.
 */
#include "resources/image_resources.h"

#include <array>

namespace resources {
namespace {

constexpr int kSide = 32;

// The drag cursor: a page with a folded corner and a plus sign, an arrow over
// its lower part. '#' black, '.' white, ' ' transparent. The hot spot is the
// page's top left corner.
constexpr const char* kDragArt[kSide] = {
    "#############                   ", "#...........##                  ",
    "#...........#.#                 ", "#...........#..#                ",
    "#......##...#...#               ", "#......##...######              ",
    "#......##........#              ", "#...########.....#              ",
    "#...########.....#              ", "#......##........#              ",
    "#......##........#              ", "#......##........#              ",
    "#.......#........#              ", "#.......##.......#              ",
    "#.......#.#......#              ", "#.......#..#.....#              ",
    "#.......#...#....#              ", "#.......#....#...#              ",
    "#.......#.....#..#              ", "#.......#......#.#              ",
    "#.......#.......##              ", "#########........#              ",
    "        #.....#####             ", "        #..#..#                 ",
    "        #.# #..#                ", "        ##  #..#                ",
    "        #    #..#               ", "             #..#               ",
    "              ##                ", "                                ",
    "                                ", "                                ",
};

using Mask = std::array<BYTE, kSide * kSide / 8>;

// Packs one bit per character, leftmost pixel in the high bit, four bytes to a row. For x 10 and y
// 1 the byte is 1 * 32 / 8 + 10 / 8 = 5 and the bit 0x80 >> 2 = 0x20.
constexpr Mask MaskOf(bool (*set)(char)) {
    Mask mask{};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (set(kDragArt[y][x]))
                mask[y * kSide / 8 + x / 8] |= BYTE(0x80 >> (x % 8));
        }
    }
    return mask;
}

// A set AND bit keeps the screen and a clear one blanks it to black.
constexpr Mask kDragAnd = MaskOf([](char c) { return c == ' '; });
// XOR then turns the blanked '.' pixels white; '#' is clear in both masks and stays black.
constexpr Mask kDragXor = MaskOf([](char c) { return c == '.'; });

const CursorImage& DragCursor() {
    static const CursorImage image{kSide, kSide, 0, 0, kDragAnd, kDragXor};
    return image;
}

}  // namespace

std::span<const CursorResource> CursorResources() {
    static const CursorResource cursors[] = {{IDC_DRAG_CURSOR, DragCursor}};
    return cursors;
}

}  // namespace resources
