#include "win16/gdi/fillrect.h"

#include <algorithm>

#include "win16/gdi/gdi_object.h"
#include "win16/gdi/pixel_conversion.h"

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    const win16::gdi::DeviceContext* context = win16::gdi::LookupDeviceContext(dc);
    const win16::gdi::BrushObject* paint = win16::gdi::LookupBrush(brush);
    if (context == nullptr || paint == nullptr || rect == nullptr)
        return 0;
    win16::gdi::Surface& surface = win16::gdi::SurfaceOf(*context);
    const int left = std::max(rect->left, 0);
    const int top = std::max(rect->top, 0);
    const int right = std::min(rect->right, surface.Width());
    const int bottom = std::min(rect->bottom, surface.Height());
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            surface.SetPixel(x, y,
                             win16::gdi::BrushPixel(*paint, *context, surface.Format(), x, y));
    return 1;
}
