// The reference fill: one pixel at a time, plainly, so faster paths can be
// checked against it.

#include <algorithm>

#include "win16/gdi/object_records.h"
#include "win16/gdi/pixel_conversion.h"
#include "win16/gdi/raster_paths.h"

int win16::gdi::ReferenceFillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const DeviceContext* context = LookupDeviceContext(dc);
    const BrushObject* paint = LookupBrush(brush);
    if (context == nullptr || paint == nullptr || rect == nullptr)
        return 0;
    Surface& surface = SurfaceOf(*context);
    const int left = std::max(rect->left, 0);
    const int top = std::max(rect->top, 0);
    const int right = std::min(rect->right, surface.Width());
    const int bottom = std::min(rect->bottom, surface.Height());
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            surface.SetPixel(x, y, BrushPixel(*paint, *context, surface.Format(), x, y));
    return 1;
}
