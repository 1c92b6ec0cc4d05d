/*
 * Turns the pending picture into the two screen-sized surfaces the effects work with. StagePicture
 * makes the SourceSurface, into which DrawFractalPicture or DrawBitmapPicture fits and centres the
 * picture, then a WorkSurface of plain background, and last settles the effect. The palette must
 * move from Pending to Engine before any drawing, because SelectAndRealize reads it there.
 */
#include "engine/stage_picture.h"

#include <cstdlib>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/pending_picture.h"
#include "engine/result_codes.h"
#include "platform/fit_size.h"
#include "settings/random_effect_draw.h"
#include "settings/settings.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/stretch.h"
#include "win16/gdi/stretch_checked.h"
#include "win16/kernel/global_memory.h"

namespace {

// Where a packed DIB's parts lie, with its size read in full so that a
// picture wider or taller than 32767 pixels is not misread.
struct PackedDib {
    const BITMAPINFO* info = nullptr;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
};

// Checks that the header and colour table fit in the block; dib is written only on success. Its
// info pointer refers into the block, which must stay locked while dib is used.
bool FindDibParts(const std::uint8_t* block, std::size_t size, PackedDib& dib) {
    if (block == nullptr || size < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, block, sizeof header);
    std::size_t entries = header.biClrUsed & 0xFFFF;
    if (entries == 0 && header.biBitCount < 24)
        entries = std::size_t{1} << (header.biBitCount & 0x1F);
    // With 8 bits per pixel and biClrUsed 0 the table has 256 entries, so the offset is 40 + 4 *
    // 256 = 1064; with 24 bits and biClrUsed 0 it is 40.
    const std::size_t offset = sizeof(BITMAPINFOHEADER) + 4 * entries;
    // A top-down DIB has a negative height. The absolute value is taken in 64 bits, so -2147483648
    // becomes 2147483648 without overflow and is then refused.
    const long long height = std::llabs(header.biHeight);
    if (offset > size || header.biWidth <= 0 || height == 0 || height > 0x7FFFFFFF)
        return false;
    dib = PackedDib{.info = reinterpret_cast<const BITMAPINFO*>(block),
                    .size = size,
                    .width = header.biWidth,
                    .height = int(height)};
    return true;
}

void FillWholeSurface(HDC dc) {
    const RECT whole{0, 0, Engine.ScreenWidth, Engine.ScreenHeight};
    FillRect(dc, &whole, BackgroundBrush());
}

// The picture covers its placement whole; only the band round it needs the
// background, and a screen-sized fill under it would write every pixel twice.
void FillAround(HDC dc, int x, int y, int w, int h) {
    // The top and bottom strips span the screen and the side strips only the picture's height, so
    // no corner is filled twice. A 320x480 picture at x = 160 on a 640x480 screen leaves just the
    // sides, 0 to 160 and 480 to 640.
    const RECT strips[] = {{0, 0, Engine.ScreenWidth, y},
                           {0, y + h, Engine.ScreenWidth, Engine.ScreenHeight},
                           {0, y, x, y + h},
                           {x + w, y, Engine.ScreenWidth, y + h}};
    for (const RECT& strip : strips)
        if (strip.right > strip.left && strip.bottom > strip.top)
            FillRect(dc, &strip, BackgroundBrush());
}

void SelectAndRealize(HDC dc) {
    if (Engine.PicturePalette != 0) {
        SelectPalette(dc, Engine.PicturePalette, FALSE);
        RealizePalette(dc);
    }
}

// The SourceSurface's screen-sized bitmap, selected into its context.
bool CreateSourceBitmap(HDC screen) {
    EngineSurface& source = Engine.SourceSurface;
    source.bitmap = CreateCompatibleBitmap(screen, Engine.ScreenWidth, Engine.ScreenHeight);
    if (source.bitmap == 0)
        return false;
    // The replaced bitmap is kept because GDI cannot delete a bitmap while it is selected into a
    // context.
    source.replaced = SelectObject(source.dc, source.bitmap);
    return true;
}

struct Placement {
    int x, y, w, h;
};

Placement PlaceOnScreen(int width, int height) {
    int w = width;
    int h = height;
    FitToScreen(w, h);
    return {(Engine.ScreenWidth - w) / 2, (Engine.ScreenHeight - h) / 2, w, h};
}

// Shifts the history before taking the new effect: with current 4 and previous 2, previous becomes
// 4 and earlier 2, and a random draw is told to avoid both. StagePicture calls it last, so a
// failed staging leaves the history alone.
void SettleEffect(Effect& current_effect) {
    EarlierEffect = PreviousEffect;
    PreviousEffect = current_effect;
    current_effect = Pending.effect;
    if (RandomEffects != 0 || current_effect == EffectRandom)
        current_effect = RandomEffectDraw::Avoiding(PreviousEffect, EarlierEffect);
}

// A picture that could not be drawn leaves the background, as a whole fill did.
void FillPlacement(HDC dc, const Placement& at) {
    const RECT box{at.x, at.y, at.x + at.w, at.y + at.h};
    FillRect(dc, &box, BackgroundBrush());
}

}  // namespace

void FitToScreen(int& w, int& h) {
    long long fitted_w = w;
    long long fitted_h = h;
    platform::FitWithin(fitted_w, fitted_h, Engine.ScreenWidth, Engine.ScreenHeight);
    w = int(fitted_w);
    h = int(fitted_h);
}

int DrawFractalPicture(HDC screen) {
    const HGLOBAL block = Pending.handle;
    // On the early returns below the block stays locked and in Pending, where
    // ReleasePendingPicture can still unlock and free it.
    const auto* base = static_cast<const std::uint8_t*>(GlobalLock(block));
    PackedDib dib;
    if (!FindDibParts(base, GlobalSize(block), dib))
        return ResultNoSurface;
    if (!CreateSourceBitmap(screen))
        return ResultNoSurface;
    const HDC dc = Engine.SourceSurface.dc;
    SelectAndRealize(dc);
    const Placement at = PlaceOnScreen(dib.width, dib.height);
    FillAround(dc, at.x, at.y, at.w, at.h);
    SetStretchBltMode(dc, COLORONCOLOR);
    if (win16::gdi::StretchPackedDib(dc, at.x, at.y, at.w, at.h, 0, 0, dib.width, dib.height,
                                     dib.info, dib.size, DIB_RGB_COLORS, SRCCOPY) == 0)
        FillPlacement(dc, at);
    // The block can go only after the stretch, which reads from it. Clearing the handle keeps
    // ReleasePendingPicture from freeing it a second time.
    GlobalUnlock(block);
    GlobalFree(block);
    Pending.handle = 0;
    return ResultOk;
}

int DrawBitmapPicture(HDC screen) {
    BITMAP info{};
    GetObject(Pending.handle, sizeof info, &info);
    // The picture goes with its context, whether or not it is drawn.
    const win16::gdi::MemoryDc picture(screen, Pending.handle);
    // Cleared before the checks below, so that even a failed return leaves no handle for
    // ReleasePendingPicture to delete again.
    Pending.handle = 0;
    if (picture.Dc() == 0 || !CreateSourceBitmap(screen))
        return ResultNoSurface;
    const HDC dc = Engine.SourceSurface.dc;
    SelectAndRealize(dc);
    SelectAndRealize(picture.Dc());
    const Placement at = PlaceOnScreen(info.bmWidth, info.bmHeight);
    FillAround(dc, at.x, at.y, at.w, at.h);
    SetStretchBltMode(dc, COLORONCOLOR);
    if (!StretchBlt(dc, at.x, at.y, at.w, at.h, picture.Dc(), 0, 0, info.bmWidth, info.bmHeight,
                    SRCCOPY))
        FillPlacement(dc, at);
    return ResultOk;
}

int StagePicture(HWND /*window*/, HDC screen, Effect& current_effect) {
    if (Pending.handle == 0)
        return ResultNothingToStage;
    // Reached only with a picture in hand: when nothing is pending, the current surfaces and
    // effect stay as they were.
    FreeEngineObjects();

    Engine.SourceSurface.dc = CreateCompatibleDC(screen);
    if (Engine.SourceSurface.dc == 0)
        return ResultNoSurface;
    Engine.PicturePalette = Pending.palette;
    // The palette now belongs to Engine; left in Pending, it would be deleted by the next read
    // while still in use.
    Pending.palette = 0;
    const int drawn = Pending.kind == 1 ? DrawFractalPicture(screen) : DrawBitmapPicture(screen);
    if (drawn != ResultOk)
        return drawn;

    // This must follow the drawing call, which selects the colour bitmap into the source context.
    // A new memory context holds a monochrome bitmap, and a bitmap made compatible with it would
    // be monochrome too.
    win16::gdi::MemoryDc work(
        Engine.SourceSurface.dc,
        CreateCompatibleBitmap(Engine.SourceSurface.dc, Engine.ScreenWidth, Engine.ScreenHeight));
    if (work.Dc() == 0 || work.Bitmap() == 0)
        return ResultNoSurface;
    // Detach hands the context and bitmap over to Engine, so they outlive the local object.
    const win16::gdi::MemoryDc::Parts parts = work.Detach();
    Engine.WorkSurface = {.dc = parts.dc, .bitmap = parts.bitmap, .replaced = parts.replaced};
    SelectAndRealize(Engine.WorkSurface.dc);
    FillWholeSurface(Engine.WorkSurface.dc);
    SelectAndRealize(screen);
    SettleEffect(current_effect);
    return ResultOk;
}
