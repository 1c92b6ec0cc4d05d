// The reference masked transfer: one pixel at a time, plainly, so the fast
// path can be checked against it.

#include <algorithm>
#include <new>
#include <optional>

#include "win16/gdi/mask_blt_setup.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_paths.h"
#include "win16/gdi/rop3.h"

// Walks the offsets (i, j) that land on the destination, skips those outside the mask or source,
// and combines brush, source and destination pixels by the operation the mask bit picks.
BOOL win16::gdi::ReferenceMaskBlt(const MaskBlitSetup& setup, int x, int y, int w, int h, int sx,
                                  int sy, int mx, int my) {
    Surface& to = *setup.to;
    const PixelFormat format = to.Format();
    try {
        // A source or mask that is the destination itself is read as it was
        // before the transfer began.
        std::optional<Surface> source_copy;
        std::optional<Surface> mask_copy;
        const Surface* from = setup.source != nullptr ? &SurfaceOf(*setup.source) : nullptr;
        // Without a copy, pixels already written could be read back as source when the areas
        // overlap.
        if (from == &to)
            from = &source_copy.emplace(to);
        const Surface* mask = setup.mask;
        if (mask == &to)
            mask = &mask_copy.emplace(to);

        // With x = -3, w = 10 and a destination 5 wide, i runs from 3 to 7 and px from 0 to 4. The
        // 64-bit arithmetic keeps extreme int arguments from overflowing.
        const long long top = std::max(0LL, -(long long)y);
        const long long bottom = std::min((long long)h, (long long)to.Height() - y);
        const long long left = std::max(0LL, -(long long)x);
        const long long right = std::min((long long)w, (long long)to.Width() - x);
        for (long long j = top; j < bottom; ++j)
            for (long long i = left; i < right; ++i) {
                if (!mask->Contains(mx + i, my + j))
                    continue;
                if (from != nullptr && !from->Contains(sx + i, sy + j))
                    continue;
                const int px = int(x + i);
                const int py = int(y + j);
                const BYTE index = mask->Pixel(int(mx + i), int(my + j)) ? setup.fore : setup.back;
                const std::uint32_t s =
                    from != nullptr
                        ? ConvertSourcePixel(from->Pixel(int(sx + i), int(sy + j)), *setup.source,
                                             from->Format(), *setup.destination, format)
                        : 0;
                const std::uint32_t p =
                    setup.brush ? BrushPixel(*setup.brush, *setup.destination, format, px, py) : 0;
                // Each destination pixel is visited once, so this is still its value from before
                // the transfer.
                const std::uint32_t d = to.Pixel(px, py);
                // The mask drops any bits the operation sets beyond those of the pixel format.
                to.SetPixel(px, py, ApplyRop3(index, p, s, d) & PixelMask(format));
            }
    } catch (const std::bad_alloc&) {
        // The copies are made before the first pixel is written, so running out of memory there
        // leaves the destination unchanged.
        return FALSE;
    }
    return TRUE;
}
