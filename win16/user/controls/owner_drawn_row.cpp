#include "win16/user/controls/owner_drawn_row.h"

#include <QImage>
#include <algorithm>

#include "win16/gdi/surface.h"
#include "win16/gdi/window_backing.h"
#include "win16/user/far_pointer.h"
#include "win16/user/message_queue.h"
#include "win16/user/owner_draw.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user::controls {

void DrawOwnerRow(HWND control, const OwnerDrawnRow& row, QPainter& painter, const QRectF& target) {
    const WindowRecord* record = LookupWindow(control);
    if (record == nullptr || row.rect.right <= row.rect.left || row.rect.bottom <= row.rect.top)
        return;
    // The rows may reach past the control's own size (a wide extent, a
    // drop-down list). They are drawn on a surface of their own then: the
    // window keeps its size, as its place on the screen is what the pointer
    // is tested against.
    const int width = std::max<int>(row.rect.right, record->width);
    const int height = std::max<int>(row.rect.bottom, record->height);
    const bool fits = width <= record->width && height <= record->height;
    const HBITMAP backing = fits ? record->backing : gdi::CreateWindowBacking(width, height);
    if (backing == 0)
        return;
    struct Scratch {
        HBITMAP backing;
        bool own;
        ~Scratch() {
            if (own)
                gdi::DeleteWindowBacking(backing);
        }
    } scratch{backing, !fits};
    // A context of the layer's own: releasing a window's context would ask
    // Qt to paint again, and this is a paint.
    const HDC dc = gdi::CreateWindowContext(control, backing);
    if (dc == 0)
        return;
    DRAWITEMSTRUCT draw{.CtlType = row.type,
                        .CtlID = GetWindowWord(control, GWW_ID),
                        .itemID = static_cast<UINT>(row.item),
                        .itemAction = ODA_DRAWENTIRE,
                        .itemState = row.state,
                        .hwndItem = control,
                        .hDC = dc,
                        .rcItem = row.rect,
                        .itemData = row.data};
    {
        const ScopedFarAddress address(&draw);
        SendMessage(GetParent(control), WM_DRAWITEM, draw.CtlID, address.value());
    }
    gdi::ReleaseWindowContext(control, dc);
    // The owner may have ended the control, and its backing with it.
    if (fits && !IsWindow(control))
        return;
    const gdi::Surface* surface = gdi::BackingSurface(backing);
    if (surface == nullptr || surface->Format() != gdi::PixelFormat::Xrgb32)
        return;
    const QImage pixels(surface->Bytes().data(), surface->Width(), surface->Height(),
                        surface->WidthBytes(), QImage::Format_RGB32);
    const QRect source(row.rect.left, row.rect.top, row.rect.right - row.rect.left,
                       row.rect.bottom - row.rect.top);
    // Our pixels keep their top byte 0, which Qt would take as transparent
    // when the row is painted over a surface with alpha.
    painter.drawImage(target, pixels.copy(source).convertToFormat(QImage::Format_ARGB32));
}

int MeasureOwnerRows(HWND control, UINT type, int fallback) {
    MEASUREITEMSTRUCT measure{.CtlType = type,
                              .CtlID = GetWindowWord(control, GWW_ID),
                              .itemID = 0,
                              .itemWidth = 0,
                              .itemHeight = static_cast<UINT>(fallback),
                              .itemData = 0};
    const ScopedFarAddress address(&measure);
    SendMessage(GetParent(control), WM_MEASUREITEM, measure.CtlID, address.value());
    // A height no row can have keeps the font's.
    return measure.itemHeight > 0 && measure.itemHeight < 256 ? static_cast<int>(measure.itemHeight)
                                                              : fallback;
}

}  // namespace win16::user::controls
