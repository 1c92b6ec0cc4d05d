/*
 * Checks a whole batch of copies and fills, then draws it. PieceBlt offers the batch to
 * FastPieceBlt and falls back to ReferencePieceBlt, which draws the pieces one by one through
 * FillRect and BitBlt.
 */
#include "win16/gdi/piece_blt.h"

#include <algorithm>
#include <climits>

#include "win16/gdi/bitblt.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_records.h"
#include "win16/gdi/raster_paths.h"

namespace win16::gdi {

void ReferencePieceBlt(HDC dst, HDC src, const BLTPIECE* pieces, int count) {
    // The far edge is summed in 64 bits and clamped, as x + w can exceed an int: x = INT_MAX - 10
    // with w = 100 ends at INT_MAX.
    const auto clamped = [](long long value) {
        return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    };
    for (int k = 0; k < count; ++k) {
        const BLTPIECE& piece = pieces[k];
        if (piece.brush != 0) {
            const RECT rect{piece.x, piece.y, clamped((long long)piece.x + piece.w),
                            clamped((long long)piece.y + piece.h)};
            FillRect(dst, &rect, piece.brush);
        } else {
            BitBlt(dst, piece.x, piece.y, piece.w, piece.h, src, piece.sx, piece.sy, SRCCOPY);
        }
    }
}

}  // namespace win16::gdi

BOOL PieceBlt(HDC dst, HDC src, const BLTPIECE* pieces, int count) {
    using namespace win16::gdi;
    if (LookupDeviceContext(dst) == nullptr || count < 0 || (count > 0 && pieces == nullptr))
        return FALSE;
    bool copies = false;
    // All brushes are checked before anything is drawn, so a bad one late in the batch leaves dst
    // unchanged.
    for (int k = 0; k < count; ++k) {
        if (pieces[k].brush == 0)
            copies = true;
        else if (LookupBrush(pieces[k].brush) == nullptr)
            return FALSE;
    }
    if (copies && LookupDeviceContext(src) == nullptr)
        return FALSE;
    if (FastPathsEnabled() && FastPieceBlt(dst, src, pieces, count))
        return TRUE;
    ReferencePieceBlt(dst, src, pieces, count);
    return TRUE;
}
