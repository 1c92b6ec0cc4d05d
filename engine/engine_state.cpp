/*
 * Composes frames on the WorkSurface by copying from the SourceSurface or filling with the
 * background, and releases the GDI objects the shared Engine owns.
 */
#include "engine/engine_state.h"

#include "settings/settings.h"
#include "win16/gdi/gdi.h"

EngineState Engine;

void CopyFromSource(int dx, int dy, int w, int h, int sx, int sy) {
    if (w <= 0 || h <= 0)
        return;
    BitBlt(Engine.WorkSurface.dc, dx, dy, w, h, Engine.SourceSurface.dc, sx, sy, SRCCOPY);
}

void FillBackground(int l, int t, int r, int b) {
    const RECT rect{l, t, r, b};
    FillRect(Engine.WorkSurface.dc, &rect, BackgroundBrush());
}

void FullCopy() {
    CopyFromSource(0, 0, Engine.ScreenWidth, Engine.ScreenHeight, 0, 0);
}

HBRUSH BackgroundBrush() {
    return GetStockObject(BlackBackground != 0 ? BLACK_BRUSH : WHITE_BRUSH);
}

void FreeEngineSurface(EngineSurface& surface) {
    if (surface.dc == 0)
        return;
    // A bitmap still selected into a context cannot be deleted, so the replaced one goes back
    // first.
    if (surface.replaced != 0)
        SelectObject(surface.dc, surface.replaced);
    if (surface.bitmap != 0)
        DeleteObject(surface.bitmap);
    DeleteDC(surface.dc);
    // With dc zero again, a second call returns at once instead of deleting twice.
    surface = EngineSurface{};
}

void FreeEngineObjects() {
    FreeEngineSurface(Engine.SourceSurface);
    FreeEngineSurface(Engine.WorkSurface);
    FreeEngineSurface(Engine.ScreenMask);
    if (Engine.PicturePalette != 0)
        DeleteObject(Engine.PicturePalette);
    Engine.PicturePalette = 0;
}
