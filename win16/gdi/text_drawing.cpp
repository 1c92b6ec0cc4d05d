/*
 * Draws tabbed text and the focus frame, and reads or sets the text attributes kept in the device
 * context. TabbedTextOut first lays the whole line out, with NextStop placing the text after a
 * tab, then fills the background and draws the pieces. The focus frame goes straight to the
 * surface through InvertPixel, without a brush or pen.
 */
#include "win16/gdi/text_drawing.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "win16/gdi/brush.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/object_records.h"
#include "win16/gdi/text_out.h"

namespace win16::gdi {
namespace {

// The average character width the default tab stops are counted in.
constexpr int kAverageCharWidth = 8;

int NextStop(int at, int stop_count, const int* stops, int origin) {
    if (stop_count <= 0 || stops == nullptr) {
        const int step = 8 * kAverageCharWidth;
        // Adding 1 after the division moves strictly past the current place: with origin 0 and the
        // default step of 64, both 64 and 70 go on to 128.
        return origin + ((at - origin) / step + 1) * step;
    }
    if (stop_count == 1) {
        // At least 1, since a step of 0 would divide by zero below.
        const int step = std::max(stops[0], 1);
        return origin + ((at - origin) / step + 1) * step;
    }
    // A place exactly on a stop moves to the following one: with stops 40 and 80 from origin 0, 40
    // goes to 80. The first match is the nearest because the stops rise.
    for (int i = 0; i < stop_count; ++i)
        if (origin + stops[i] > at)
            return origin + stops[i];
    // Past the last stop a tab is a space's width.
    return at + MeasureTextLine(" ", SystemTextHeight()).width;
}

void InvertPixel(Surface& surface, int x, int y) {
    if (surface.Contains(x, y))
        surface.SetPixel(x, y, ~surface.Pixel(x, y) & 0x00FFFFFF);
}

}  // namespace
}  // namespace win16::gdi

using win16::gdi::LookupDeviceContext;

int SetBkMode(HDC dc, int mode) {
    win16::gdi::DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = context->background_mode;
    context->background_mode = mode;
    return previous;
}

int GetBkMode(HDC dc) {
    const win16::gdi::DeviceContext* context = LookupDeviceContext(dc);
    return context != nullptr ? context->background_mode : 0;
}

COLORREF GetTextColor(HDC dc) {
    const win16::gdi::DeviceContext* context = LookupDeviceContext(dc);
    return context != nullptr ? context->text_colour : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
    const win16::gdi::DeviceContext* context = LookupDeviceContext(dc);
    return context != nullptr ? context->background_colour : CLR_INVALID;
}

LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int stop_count, const int* stops,
                   int origin) {
    const win16::gdi::DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr || text == nullptr || count < 0)
        return 0;
    const std::string_view all(text, static_cast<std::size_t>(count));
    const int height = win16::gdi::SystemTextHeight();
    // Pieces between tabs, each at its place; tabs are single bytes that no
    // trail byte of code page 932 can be.
    struct Piece {
        std::string_view text;
        int x;
    };
    // The pieces are collected before anything is drawn, because the right edge of the background
    // box is known only once the last one has been measured.
    std::vector<Piece> pieces;
    int at = x;
    std::size_t start = 0;
    // Runs one step past the last byte so that the end of the text closes the final piece as a tab
    // would: "a", tab, "b" closes its pieces at i = 1 and i = 3.
    for (std::size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != '\t')
            continue;
        const std::string_view piece = all.substr(start, i - start);
        pieces.push_back({piece, at});
        at += win16::gdi::MeasureTextLine(piece, height).width;
        if (i < all.size())
            at = win16::gdi::NextStop(at, stop_count, stops, origin);
        start = i + 1;
    }
    // The box has to be filled before the glyphs are drawn, or it would cover them. It spans the
    // gaps the tabs leave as well.
    if (context->background_mode == OPAQUE) {
        const HBRUSH brush = CreateSolidBrush(context->background_colour);
        const RECT box{x, y, at, y + height};
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    for (const Piece& piece : pieces)
        if (!piece.text.empty())
            win16::gdi::DrawTextLine(dc, piece.x, y, piece.text, height);
    // Each half keeps the low 16 bits of its value: width 70 and height 16 give 0x00100046.
    return static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(at - x)) |
                             (static_cast<DWORD>(static_cast<WORD>(height)) << 16));
}

void DrawFocusRect(HDC dc, const RECT* rect) {
    win16::gdi::DeviceContext* context = LookupDeviceContext(dc);
    if (context == nullptr || rect == nullptr || rect->right <= rect->left ||
        rect->bottom <= rect->top)
        return;
    win16::gdi::Surface& surface = win16::gdi::SurfaceOf(*context);
    // Every other pixel along the edge, as Windows' dotted focus frame.
    for (int x = rect->left; x < rect->right; ++x) {
        // Counted from the left edge and not from x = 0, so the frame looks the same wherever the
        // rectangle lies.
        if ((x - rect->left) % 2 != 0)
            continue;
        win16::gdi::InvertPixel(surface, x, rect->top);
        // In a rectangle one pixel high the top and bottom edges are the same row, and a second
        // inversion would undo the first.
        if (rect->bottom - 1 != rect->top)
            win16::gdi::InvertPixel(surface, x, rect->bottom - 1);
    }
    // The corner rows are left out because the loop above has handled them; inverting a corner
    // pixel again would restore it.
    for (int y = rect->top + 1; y < rect->bottom - 1; ++y) {
        if ((y - rect->top) % 2 != 0)
            continue;
        win16::gdi::InvertPixel(surface, rect->left, y);
        if (rect->right - 1 != rect->left)
            win16::gdi::InvertPixel(surface, rect->right - 1, y);
    }
}
