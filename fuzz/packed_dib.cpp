// Packed device-independent bitmaps from anywhere: the show draws the blocks
// the decoders hand it through the checked entry point, which must refuse
// every block whose header, masks, colour table or rows do not fit.

#include <climits>
#include <cstdint>
#include <cstring>

#include "win16/gdi/gdi.h"
#include "win16/gdi/stretch_checked.h"

namespace {

struct Target {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(0, 67, 41);
    HGDIOBJ replaced = SelectObject(dc, bitmap);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Target target;
    if (size < 1)
        return 0;
    // The first byte picks how the colour table is read; the rest is the block.
    const UINT usage = (data[0] & 1) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    const std::uint8_t* block = data + 1;
    const std::size_t block_size = size - 1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (block_size >= 12) {
        std::memcpy(&width, block + 4, 4);
        std::memcpy(&height, block + 8, 4);
    }
    // Top-down blocks give their height negated, the least one included.
    if (height < 0)
        height = height == INT32_MIN ? INT32_MAX : -height;
    win16::gdi::StretchPackedDib(target.dc, -3, 2, 70, 37, 0, 0, width, height, block, block_size,
                                 usage, SRCCOPY);
    win16::gdi::StretchPackedDib(target.dc, 5, 5, 20, 20, 1, 1, 3, 2, block, block_size, usage,
                                 SRCCOPY);
    return 0;
}
